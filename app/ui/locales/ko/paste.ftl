# The composer’s paste guard.

paste-guard-join = 한 줄로 합치기
paste-guard-wrapped = AI 에이전트가 긴 명령을 보여 줄 때처럼, 명령 하나가 여러 줄로 나뉜 것 같습니다. 합치면 하나의 명령으로 실행할 수 있습니다.
paste-joined-note = 한 줄로 합침 · 줄 수: { $count }
paste-joined-keep = 여러 줄 유지
paste-joined-dismiss = 닫기
paste-risk-rm-root = 루트 또는 홈 폴더부터 파일을 삭제합니다.
paste-risk-pipe-to-shell = 인터넷에서 내려받은 스크립트를 실행합니다.
paste-risk-sudo = 관리자 권한(sudo)으로 실행합니다.
paste-risk-disk-write = 디스크에 직접 쓰거나 디스크를 포맷합니다.
paste-risk-chmod-root = 시스템의 모든 파일 권한을 변경합니다.
paste-risk-fork-bomb = 컴퓨터가 응답하지 않을 때까지 프로세스를 계속 시작합니다.
paste-risk-hidden-chars = 실제로 실행되는 내용을 숨길 수 있는 보이지 않는 문자가 들어 있습니다.
