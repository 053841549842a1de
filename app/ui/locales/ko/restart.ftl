# Reloading and restarting the app, and the restart question.

cmd-app-reload = Quorvane 다시 불러오기
cmd-app-restart = Quorvane 다시 시작
restart-title = Quorvane을 다시 시작할까요?
restart-running = 다음 명령 { $count }개가 아직 실행 중이며 중지됩니다:
restart-idle = 다시 시작하면 탭, 분할 화면, 최근 출력이 그대로 돌아옵니다.
restart-confirm = 다시 시작
restart-keep-hint = 계속 실행하려면 대신 ‘Quorvane 다시 불러오기’를 사용하세요.
