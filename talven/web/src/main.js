console.log('talven');
