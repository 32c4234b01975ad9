 Not yet at KELD           * TALVEN SEARCH *   KEY:SUBS1      2026/01/15

  DATABASE: End-to-end test surveys                         

  SUBSET OF SEARCH: POLY1   

  searching only for data not at KELD

  INCLUDE SURVEYS ADDED FROM 2026/01/01 TO 2026/12/31

  *****************************************


                         Geophysical data summary in nautical miles

                                Arctic Basin   
KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs
--------------------------------------------------------------------------------
AB010003 NS-88          20        0        0        0        0       0       100
--------------------------------------------------------------------------------
totals          1       20        0        0        0        0       0       100

                                Fiji Plateau   
KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs
--------------------------------------------------------------------------------
EF010002 FJ-99         130      130      130        0        0       0        50
--------------------------------------------------------------------------------
totals          1      130      130      130        0        0       0        50

--------------------------------------------------------------------------------
Grand Totals    2      150      130      130        0        0       0       150


    0.1 Megabytes needed to store ASCII AEROMAG data from this SEARCH 
