# The activity drawer: the newest audit events, the check of their hash chain and the export of
# the log to a JSON Lines file.

activity-title = 활동
activity-close = 활동 닫기
activity-empty = 아직 활동이 없습니다.
activity-verify = 무결성 검증
activity-verified = 체인 정상 · 이벤트 { $count }개
activity-broken = 이벤트 { $seq }에서 체인이 끊어졌습니다
activity-verify-failed = 체인을 검증할 수 없습니다: { $reason }
activity-preview-note = 브라우저 미리 보기: 이벤트는 메모리에만 보관되며 해시 체인으로 연결되지 않습니다.

actor-user = 나
actor-system = { -brand-name }
actor-tile = 타일
actor-agent = 에이전트

activity-export = 내보내기…
activity-export-busy = 내보내는 중…
activity-exported = 이벤트 { $count }개를 { $name }에 저장했습니다
activity-exported-broken = { $name }에 저장했지만, 이벤트 { $seq }에서 체인이 끊어져 있습니다
activity-export-failed = 내보내기 실패: { $reason }
