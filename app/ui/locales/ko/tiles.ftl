# Tiles: extensions, their consent and their panel.

cmd-category-tiles = 타일

## Permissions a tile asks for, on the consent sheet.

tile-perm-window-curtain = 개인 정보 보호 커튼으로 Quorvane 가리기
tile-perm-window-protect = 화면 공유, 녹화, 스크린샷에서 Quorvane 제외
tile-perm-unavailable = { $permission }(최신 버전의 Quorvane 필요)

## The curtain a tile draws over the window, and tile notices.

tiles-curtain-label = { -brand-name }이 숨겨져 있습니다
tiles-curtain-default = { -brand-name }이 숨겨져 있습니다. 돌아가려면 클릭하거나 아무 키나 누르세요.
tiles-curtain-by = { $name }이(가) 숨김
tiles-notices = 타일 알림
tiles-notice-dismiss = 닫기
tiles-pending = 타일 { $count }개가 승인을 기다리고 있습니다.
tiles-pending-review = 검토
