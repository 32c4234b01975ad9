// The page of talven serve in a real browser (Debian's chromium, headless, driven by puppeteer-core),
// with every request that is not to the loopback address blocked: open the page, draw a polygon
// across the 180-degree meridian with the mouse, set a year range, run, wait for the finish
// message, check the project table against the concise list the search wrote and the map's
// tracks against the surveys, download the GeoPackage and open it with ogrinfo, then reopen the
// search from the history (its track list answered only after the next search is run), choose it
// for narrowing and delete it. Then, with the shipped cruises
// imported beside it (when CRUISE_FOLDER holds them), a search of their data base by typed
// coordinates whose records are extracted as MGD77T with the page's button and downloaded, to be
// the same bytes as extract_data writes from the same results. A screenshot of each step up to the
// results, and of the extraction, goes to SHOT_FOLDER.
//
// node browser_test.mjs BIN_FOLDER WEB_FOLDER NODE_MODULES SAMPLES_FILE SHOT_FOLDER [CRUISE_FOLDER]
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';

const [bin, web, nodeModules, samples, shots, cruises] = process.argv.slice(2).map((p) => path.resolve(p));
const cruiseFiles = cruises ? ['ew9704.m77t.xz', '78123006.m77t.xz'].map((name) => path.join(cruises, name)) : [];
const withCruises = cruiseFiles.length > 0 && cruiseFiles.every((file) => existsSync(file)) &&
  existsSync(path.join(bin, 'import_tracks')) && existsSync(path.join(bin, 'extract_data'));
const require = createRequire(path.join(nodeModules, 'noop.js'));
const puppeteer = require('puppeteer-core');

const folder = mkdtempSync(path.join(tmpdir(), 'talven_browser_'));
const fail = (message) => { throw new Error(message); };
const check = (condition, message) => { if (!condition) fail(message); };
let server = null;
let browser = null;
// The track list of this search is answered only when releaseLateAnswers() is called, as a slow
// server would answer it, and the next search is started only after that answer: the page must
// not draw it once Run is pressed.
let lateTracksOf = null;
let holdNextRun = false;
const lateAnswers = [];
let release = null;
const released = new Promise((resolve) => { release = resolve; });
async function releaseLateAnswers() {
  lateTracksOf = null;
  release();
  await Promise.all(lateAnswers);
}

function startServer() {
  mkdirSync(path.join(folder, 'inv'));
  const built = spawnSync(path.join(bin, 'inventory_builder'), [samples, path.join(folder, 'inv'), 'aro001']);
  check(built.status === 0, `inventory_builder: ${built.stderr}`);
  if (withCruises) {
    const imported = spawnSync(path.join(bin, 'import_tracks'), ['--format', 'mgd77t', path.join(folder, 'inv'), 'trk001', ...cruiseFiles]);
    check(imported.status === 0, `import_tracks: ${imported.stderr}`);
  }
  server = spawn(path.join(bin, 'talven'), ['serve', '--listen', '127.0.0.1:0', '--inventory', path.join(folder, 'inv'),
    '--work', path.join(folder, 'work'), '--web', web, '-q'], { env: { ...process.env, TALVEN_RUN_DATE: '20260115' } });
  return new Promise((resolve, reject) => {
    let output = '';
    server.stdout.on('data', (data) => {
      output += data;
      const match = output.match(/talven: serving (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (match) resolve(match[1]);
    });
    server.on('exit', (code) => reject(new Error(`talven serve ended (${code}): ${output}`)));
    setTimeout(() => reject(new Error('talven serve did not start')), 20000);
  });
}

// Web Mercator, as the map draws: degrees to map coordinates (longitudes past 180 stay past it).
function mercator(lon, lat) {
  const r = 6378137;
  return [r * lon * Math.PI / 180, r * Math.log(Math.tan(Math.PI / 4 + lat * Math.PI / 360))];
}

async function main() {
  const address = await startServer();
  mkdirSync(shots, { recursive: true });
  const downloads = path.join(folder, 'downloads');
  mkdirSync(downloads);
  browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${path.join(folder, 'profile')}`],
  });
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1000 });
  const blocked = [];
  await page.setRequestInterception(true);
  page.on('request', async (request) => {
    const url = new URL(request.url());
    if (holdNextRun && request.method() === 'POST' && url.pathname === '/api/searches') {
      holdNextRun = false;
      await released;
      await Promise.all(lateAnswers);
      await new Promise((r) => setTimeout(r, 200));
      request.continue();
    } else if (url.pathname === `/api/searches/${lateTracksOf}/tracks`) {
      lateAnswers.push((async () => {
        const answer = await fetch(url);
        const body = Buffer.from(await answer.arrayBuffer());
        await released;
        await request.respond({ status: answer.status, contentType: answer.headers.get('content-type'), body });
      })());
    } else if (url.protocol === 'data:' || url.protocol === 'blob:' || url.hostname === '127.0.0.1') request.continue();
    else { blocked.push(request.url()); request.abort(); }
  });
  const pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(String(error)));
  page.on('dialog', (dialog) => dialog.accept());

  // 1. The first load.
  const started = Date.now();
  await page.goto(address, { waitUntil: 'load' });
  await page.waitForFunction(() => document.querySelectorAll('#database option').length > 0);
  const firstLoad = Date.now() - started;
  const timing = await page.evaluate(() => {
    const [navigation] = performance.getEntriesByType('navigation');
    return { load: Math.round(navigation.loadEventEnd), bytes: performance.getEntriesByType('resource').reduce((s, r) => s + r.transferSize, 0) + navigation.transferSize };
  });
  console.log(`first load: ${firstLoad} ms until the data bases are listed (load event at ${timing.load} ms, ${timing.bytes} bytes)`);
  await page.screenshot({ path: path.join(shots, 'web-1-opened.png') });

  // 2. A polygon across the 180-degree meridian, drawn with the mouse.
  await page.evaluate((center) => {
    window.talvenMap.getView().setCenter(center);
    window.talvenMap.getView().setZoom(4);
  }, mercator(180, -20));
  await page.click('#draw-polygon');
  const corners = [[175, -30], [185, -30], [185, -10], [175, -10], [175, -30]];
  const box = await (await page.$('#map')).boundingBox();
  await new Promise((r) => setTimeout(r, 300));
  for (const [lon, lat] of corners) {
    const [x, y] = await page.evaluate((c) => window.talvenMap.getPixelFromCoordinate(c), mercator(lon, lat));
    await page.mouse.move(box.x + x, box.y + y, { steps: 4 });
    await page.mouse.down();
    await page.mouse.up();
    await new Promise((r) => setTimeout(r, 150));
  }
  await page.waitForFunction(() => document.querySelector('#coordinates').value.includes('\n'));
  const drawn = await page.$eval('#coordinates', (t) => t.value.trim().split('\n').map((l) => l.split(' ').map(Number)));
  const lons = drawn.map((p) => p[0]);
  check(drawn.length === 5, `the drawn ring has ${drawn.length} vertices: ${JSON.stringify(drawn)}`);
  check(Math.min(...lons) > 174 && Math.max(...lons) < 186 && Math.max(...lons) > 180,
    `the ring does not cross the 180-degree meridian as drawn: ${JSON.stringify(drawn)}`);
  await page.screenshot({ path: path.join(shots, 'web-2-drawn.png') });

  // 3. The years, and a title.
  await page.type('#title', 'Fiji across 180');
  await page.type('#year-from', '1960');
  await page.type('#year-to', '1990');
  await page.screenshot({ path: path.join(shots, 'web-3-criteria.png') });

  // 4. Run, and wait for the finish message.
  await page.click('#run');
  await page.waitForFunction(() => document.querySelector('#finish').textContent.length > 0, { timeout: 60000 });
  await page.waitForFunction(() => document.body.dataset.tracks !== undefined, { timeout: 30000 });
  const finish = await page.$eval('#finish', (e) => e.textContent);
  check(finish.startsWith('END ') && finish.includes('Megabytes'), `the finish message: ${finish}`);
  const key = (await page.$eval('#run-status', (e) => e.textContent)).match(/Search ([A-Z0-9]{8})/)[1];
  await page.screenshot({ path: path.join(shots, 'web-4-results.png'), fullPage: true });

  // 5. The project table holds the concise list's project lines, number for number.
  const concise = readFileSync(path.join(folder, 'work', key, `${key}.lss`), 'latin1').split('\n');
  const from = concise.findIndex((l) => l.startsWith('Project ID'));
  const listed = [];
  for (const line of concise.slice(from + 2)) {
    if (line.startsWith('-----')) break;
    const numbers = line.slice(15).trim().split(/\s+/).map(Number);
    listed.push([line.slice(0, 15).trim(), ...numbers]);
  }
  const shown = await page.$$eval('#projects-table tbody tr', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
  check(listed.length > 0, 'the concise list names no project');
  check(JSON.stringify(shown.map((r) => [r[0], ...r.slice(1).map(Number)])) === JSON.stringify(listed),
    `the table ${JSON.stringify(shown)} differs from the concise list ${JSON.stringify(listed)}`);
  const surveys = listed.reduce((sum, row) => sum + row[1], 0);
  const tracks = Number(await page.evaluate(() => document.body.dataset.tracks));
  check(tracks === surveys, `the map shows ${tracks} tracks for ${surveys} surveys`);
  const surveyRows = await page.$$eval('#surveys-table tbody tr', (rows) => rows.length);
  check(surveyRows === surveys, `the survey table has ${surveyRows} rows for ${surveys} surveys`);

  // 6. A survey highlighted: its track on the map and its header text.
  await page.click('#surveys-table tbody tr');
  const header = await page.$eval('#survey-header', (e) => (e.hidden ? '' : e.textContent));
  check(header.includes('PACIFIC RIM'), `the header text shown: ${header}`);
  await page.evaluate(() => window.scrollTo(0, 0));
  await new Promise((r) => setTimeout(r, 500));
  await page.screenshot({ path: path.join(shots, 'web-5-survey.png') });

  // 7. The GeoPackage, downloaded by the browser and opened with ogrinfo.
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click(`#downloads a[href$="${key}.gpkg"]`);
  const file = path.join(downloads, `${key}.gpkg`);
  for (let i = 0; i < 100 && !existsSync(file); i++) await new Promise((r) => setTimeout(r, 100));
  check(existsSync(file), `no ${key}.gpkg downloaded: ${readdirSync(downloads)}`);
  await new Promise((r) => setTimeout(r, 300));
  const info = spawnSync('ogrinfo', ['-so', '-al', file], { encoding: 'utf8' });
  check(info.status === 0, `ogrinfo: ${info.stderr}`);
  const count = Number((info.stdout.match(/Feature Count: (\d+)/) || [])[1]);
  check(count === surveys, `the GeoPackage holds ${count} features for ${surveys} surveys:\n${info.stdout}`);

  // 8. The history lists the search.
  const history = await page.$$eval('#history tbody tr', (rows) => rows.map((r) => r.cells[0].textContent));
  check(history.includes(key), `the history ${history} lacks ${key}`);

  // 9. Reopen it from the history, choose it for narrowing, then delete it (the page asks first;
  // the test's dialog handler says yes): its files are gone.
  await page.evaluate(() => { document.querySelector('#finish').textContent = ''; });
  lateTracksOf = key;
  holdNextRun = true;
  await page.click(`[data-open="${key}"]`);
  await page.waitForFunction(() => document.querySelector('#finish').textContent.startsWith('END'));
  await page.click(`[data-subset="${key}"]`);
  check(await page.$eval('#subset', (s) => s.value) === key, 'Narrow did not choose the search');
  let asked = '';
  page.once('dialog', (dialog) => { asked = dialog.message(); });
  await page.click(`[data-delete="${key}"]`);
  await page.waitForFunction((k) => !document.querySelector(`[data-open="${k}"]`), {}, key);
  check(asked.includes(key), `the page did not ask before deleting: '${asked}'`);
  check(!existsSync(path.join(folder, 'work', `${key}.cri`)) && !existsSync(path.join(folder, 'work', key)),
    `the files of ${key} are still there`);

  // 10. The records of a search of the imported cruises, extracted on the server and downloaded.
  if (withCruises) await extractRecords(page, downloads);
  else {
    await releaseLateAnswers();
    console.log(`no cruises in ${cruises}: the extraction is not tried`);
  }

  check(blocked.length === 0, `requests beyond the loopback address: ${blocked}`);
  check(pageErrors.length === 0, `errors on the page: ${pageErrors}`);
  console.log(`search ${key}: ${surveys} surveys across the 180-degree meridian; screenshots in ${shots}`);
}

async function extractRecords(page, downloads) {
  await page.select('#database', 'trk001');
  await page.$eval('#title', (input) => { input.value = ''; });
  await page.$eval('#year-from', (input) => { input.value = ''; });
  await page.$eval('#year-to', (input) => { input.value = ''; });
  await page.$eval('#coordinates', (input) => { input.value = '-65 20\n-65 26\n-60 26\n-57 23\n-57 20'; });
  await page.click('#apply-coordinates');
  await page.type('#title', 'Cruise records');
  await page.evaluate(() => { document.querySelector('#finish').textContent = ''; delete document.body.dataset.tracks; });
  await page.click('#run');
  await releaseLateAnswers();
  await page.waitForFunction(() => document.body.dataset.tracks !== undefined, { timeout: 60000 });
  const key = (await page.$eval('#run-status', (e) => e.textContent)).match(/Search ([A-Z0-9]{8})/)[1];
  check(!(await page.$eval('#extract', (b) => b.disabled)), 'the extraction button is disabled for a data base with a store');
  await page.select('#extract-format', 'mgd77t');
  await page.click('#extract');
  await page.waitForSelector('#extract-download', { timeout: 60000 });
  const summary = await page.$eval('#extract-status pre', (e) => e.textContent);
  check(/1 survey, \d+ records, \d+ bytes/.test(summary), `the extraction's summary: ${summary}`);
  await page.$eval('#extract-box', (box) => box.scrollIntoView());
  await page.screenshot({ path: path.join(shots, 'web-6-records.png') });

  const name = `${key}-records.m77t`;
  await page.click('#extract-download');
  const file = path.join(downloads, name);
  for (let i = 0; i < 100 && !existsSync(file); i++) await new Promise((r) => setTimeout(r, 100));
  check(existsSync(file), `no ${name} downloaded: ${readdirSync(downloads)}`);
  await new Promise((r) => setTimeout(r, 300));
  const expected = path.join(folder, 'expected.m77t');
  const extracted = spawnSync(path.join(bin, 'extract_data'),
    [path.join(folder, 'work', `${key}.mgn`), path.join(folder, 'inv', 'trk001.gpkg'), expected], { encoding: 'utf8' });
  check(extracted.status === 0, `extract_data: ${extracted.stderr}`);
  check(readFileSync(file).equals(readFileSync(expected)), `${name} differs from what extract_data writes`);
  console.log(`search ${key}: ${summary.trim().split('\n').join('; ')}`);
}

try {
  await main();
} catch (error) {
  console.error(`browser test: ${error.stack || error}`);
  process.exitCode = 1;
} finally {
  if (browser) await browser.close();
  if (server) server.kill();
  rmSync(folder, { recursive: true, force: true });
}
