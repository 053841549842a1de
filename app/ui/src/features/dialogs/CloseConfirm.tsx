import { useI18n } from '../i18n';
import { useWorkspace, useWorkspaceStore } from '../workspace';
import { BusyList, ConfirmFrame } from './ConfirmFrame';

export function CloseConfirm() {
  const { t } = useI18n();
  const request = useWorkspace((s) => s.closeRequest);
  const store = useWorkspaceStore();
  if (!request) return null;
  const tab = request.kind === 'tab';
  return (
    <>
      <ConfirmFrame
        titleId="close-confirm-title"
        bodyId="close-confirm-body"
        title={t(tab ? 'close-tab-title' : 'close-pane-title')}
        cancelLabel={t('close-cancel')}
        confirmLabel={t(tab ? 'close-tab-confirm' : 'close-pane-confirm')}
        onCancel={() => store.getState().resolveCloseRequest(false)}
        onConfirm={() => store.getState().resolveCloseRequest(true)}
      >
        <p>{t('close-running', { count: request.running.length })}</p>
        <BusyList running={request.running} />
      </ConfirmFrame>
    </>
  );
}
