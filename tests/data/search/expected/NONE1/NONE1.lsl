 Nothing listed            * TALVEN SEARCH *   KEY:NONE1      2026/01/15

  DATABASE: End-to-end test surveys                         

  INCLUDE KELD IDS:
 AA      

  INCLUDE DATA SURVEYED FROM 1900 TO 2100

  *****************************************


                         Geophysical data summary in nautical miles
 No data with these criteria found
