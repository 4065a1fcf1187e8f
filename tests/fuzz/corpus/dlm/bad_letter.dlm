[Document]
Headline=Test
Status=Show
Duplicates=1
From board=1
To board=1
NextBoardDealt=0
Crypto key=0
Board 01=zkcmpmihjoifbngmpgimbhikfme
