 Two areas                 * TALVEN SEARCH *   KEY:POLY1      2026/01/15

  DATABASE: End-to-end test surveys                         

   searching for all data including data not at KELD

  POLYGON AREA(S):

   54.000  -2.000
   61.000  -2.000
   61.000   6.000
   54.000   6.000

  -20.000 170.000
  -20.000-170.000
  -10.000-170.000
  -10.000 170.000


  UNION OF SURVEYED PARAMETERS (BOOLEAN .OR.):
  Total Field Magnetics
  x,y,z components
  d,h,z components
  Residual Field Magnetics
  Radiometrics

  *****************************************


                         Geophysical data summary in nautical miles

                                Arctic Basin   
KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs
--------------------------------------------------------------------------------
AB010001 NS-71          70       70       70        0       70       0       280
AB010002 NS-80          60       60        0       60        0       0       300
AB010003 NS-88          20       20       20        0        0       0       100
--------------------------------------------------------------------------------
totals          3      150      150       90       60       70       0       680

                                Arctic Shelf   
KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs
--------------------------------------------------------------------------------
AB020002 SH-83           3        3        3        3        3       3         5
--------------------------------------------------------------------------------
totals          1        3        3        3        3        3       3         5

                                Cape Basin     
KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs
--------------------------------------------------------------------------------
CD010001 CB-90         130      130      130        0        0       0        52
--------------------------------------------------------------------------------
totals          1      130      130      130        0        0       0        52

                                Fiji Plateau   
KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs
--------------------------------------------------------------------------------
EF010001 FJ-85          50       50        0        0        0       0        30
EF010002 FJ-99          40       40       40        0        0       0        15
--------------------------------------------------------------------------------
totals          2       90       90       40        0        0       0        45

                                Other projects 
KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs
--------------------------------------------------------------------------------
GH010001 GH-01          60       60        0        0        0       0        10
--------------------------------------------------------------------------------
totals          1       60       60        0        0        0       0        10

--------------------------------------------------------------------------------
Grand Totals    8      433      433      263       63       73       3       792


    0.1 Megabytes needed to store ASCII AEROMAG data from this SEARCH 
