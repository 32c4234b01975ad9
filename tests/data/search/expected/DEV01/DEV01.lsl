 MOTE Inquiry#7 volume 03  * TALVEN SEARCH *   KEY:DEV01      2026/01/15

  DATABASE: End-to-end test surveys                         

  searching for analog and digital data

  *****************************************


                         Geophysical data summary in nautical miles

                                Cape Basin     
KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs
--------------------------------------------------------------------------------
CD010001 CB-90         200      200      200        0        0       0        80
CD010002 CB-92          60        0        0        0        0       0         5
--------------------------------------------------------------------------------
totals          2      260      200      200        0        0       0        85

--------------------------------------------------------------------------------
Grand Totals    2      260      200      200        0        0       0        85


    0.1 Megabytes needed to store ASCII AEROMAG data from this SEARCH 
