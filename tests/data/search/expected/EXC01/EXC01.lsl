 Digital basin surveys     * TALVEN SEARCH *   KEY:EXC01      2026/01/15

  DATABASE: End-to-end test surveys                         

  EXCLUDE PROJECTS:
  AB02 Arctic Shelf   
  GH01 Greenland      

  INCLUDE Project Words in ARO88 Header:
  basin       

  searching for digital data only

  INTERSECTION OF SURVEYED PARAMETERS (BOOLEAN .AND.):
  Total Field Magnetics
  x,y,z components

  INCLUDE SURVEYS ADDED FROM 1995/01/01 TO 2026/12/31

  *****************************************


                         Geophysical data summary in nautical miles

                                Arctic Basin   
KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs
--------------------------------------------------------------------------------
AB010003 NS-88          20        0        0        0        0       0       100
--------------------------------------------------------------------------------
totals          1       20        0        0        0        0       0       100

                                Cape Basin     
KELD-Num  Survey       Nav  Tot Fld    x,y,z    d,h,z  Res Fld   Radio  dig recs
--------------------------------------------------------------------------------
CD010001 CB-90         200      200      200        0        0       0        80
--------------------------------------------------------------------------------
totals          1      200      200      200        0        0       0        80

--------------------------------------------------------------------------------
Grand Totals    2      220      200      200        0        0       0       180


    0.1 Megabytes needed to store ASCII AEROMAG data from this SEARCH 
