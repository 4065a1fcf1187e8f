[Document]
Headline=Test
Status=Show
Duplicates=1
From board=1
To board=4
NextBoardDealt=0
Crypto key=0
Board 01=kcmpmihjoifbngmpgimbhikfme
Board 02=kpdbaoheohedccifkcdofpfgjm
Board 03=nencoailjejdgcanbodoojhngm
Board 04=lgpmlgelcpichjboglaefafpga
