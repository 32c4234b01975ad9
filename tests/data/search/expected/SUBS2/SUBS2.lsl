 Any order                 * TALVEN SEARCH *   KEY:SUBS2      2026/01/15

  DATABASE: End-to-end test surveys                         

  SUBSET OF SEARCH: PREV    

  *****************************************


                         Geophysical data summary in nautical miles

                                Other projects 
KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs
--------------------------------------------------------------------------------
GH010001 GH-01          60        0        0        0        0       0        10
--------------------------------------------------------------------------------
totals          1       60        0        0        0        0       0        10

                                Arctic Basin   
KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs
--------------------------------------------------------------------------------
AB010001 NS-71         100      100      100        0      100       0       400
--------------------------------------------------------------------------------
totals          1      100      100      100        0      100       0       400

                                Cape Basin     
KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs
--------------------------------------------------------------------------------
CD010001 CB-90         200      200      200        0        0       0        80
--------------------------------------------------------------------------------
totals          1      200      200      200        0        0       0        80

--------------------------------------------------------------------------------
Grand Totals    3      360      300      300        0      100       0       490


    0.1 Megabytes needed to store ASCII AEROMAG data from this SEARCH 
