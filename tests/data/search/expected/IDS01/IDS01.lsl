 Listed surveys            * TALVEN SEARCH *   KEY:IDS01      2026/01/15

  DATABASE: End-to-end test surveys                         

  INCLUDE KELD IDS:
 EF01    
 AB020002
 AB010002

  searching for analog data only

  INCLUDE DATA SURVEYED FROM 1980 TO 1999

  EXCLUDE Platform Words in ARO88 Header:
  otter       

  *****************************************


                         Geophysical data summary in nautical miles

                                Arctic Basin   
KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs
--------------------------------------------------------------------------------
AB010002 NS-80          60        0        0        0        0       0       300
--------------------------------------------------------------------------------
totals          1       60        0        0        0        0       0       300

                                Fiji Plateau   
KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs
--------------------------------------------------------------------------------
EF010002 FJ-99         130      130        0        0        0       0        50
--------------------------------------------------------------------------------
totals          1      130      130        0        0        0       0        50

--------------------------------------------------------------------------------
Grand Totals    2      190      130        0        0        0       0       350


    0.1 Megabytes needed to store ASCII AEROMAG data from this SEARCH 
