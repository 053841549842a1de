import { useApp } from '../app-store';
import { useI18n } from '../i18n';
import { useWorkspaceStore } from '../workspace';
import { ConfirmDialog } from './ConfirmDialog';
import type { TrySheetProps } from './FoldView';
import { useFoldApi } from './FoldApiProvider';
import {
  installFoldTile,
  openTryTab,
  tryConfirmLabel,
  tryFoldTile,
  tryStepKind,
  useFoldTileHost,
} from './tryPlan';

/** The pending try plan as a confirmation; confirming starts it, cancelling drops it. */
export function TrySheet({ detail, plan, run, onClose, onDock, onBuilding }: TrySheetProps) {
  const { t } = useI18n();
  const api = useFoldApi();
  const host = useFoldTileHost();
  const store = useWorkspaceStore();
  const record = useApp((s) => s.record);
  const setSettingsOpen = useApp((s) => s.setSettingsOpen);
  const { fold } = detail;
  const k = tryStepKind(plan);
  const args = { tile: plan.tile ?? '', dir: plan.dir, base: fold.baseBranch };

  const confirm = () => {
    onClose(false);
    void record({
      action: 'ui.fold.try',
      targetType: 'fold',
      targetId: fold.id,
      details: {
        inYourFolder: plan.inYourFolder,
        known: plan.command !== null,
        tile: plan.tile,
        kind: plan.kind,
      },
    });
    if (plan.tile !== null) {
      const deps = {
        api,
        host,
        store,
        t,
        foldId: fold.id,
        foldName: fold.name,
        base: fold.baseBranch,
        tile: plan.tile,
        openTiles: () => setSettingsOpen(true, 'tiles'),
        setBuilding: onBuilding,
      };
      void run(() => (plan.inYourFolder ? installFoldTile(deps) : tryFoldTile(deps)));
      return;
    }
    onDock();
    openTryTab(store, fold.name, plan.dir, plan.command);
    void run(async () =>
      plan.command !== null
        ? t('fold-done-try', { command: plan.command })
        : t('fold-done-try-none'),
    );
  };

  return (
    <ConfirmDialog
      title={t('fold-try-title', { name: fold.name })}
      subject={t(plan.inYourFolder ? 'fold-try-where-folder' : 'fold-try-where-fold')}
      body={t(plan.tile !== null ? 'fold-try-how-tile' : 'fold-try-how')}
      confirmLabel={t(tryConfirmLabel(plan))}
      onAnswer={(yes) => (yes ? confirm() : onClose(true))}
    >
      <ol className="fold-try__steps" data-kind={k}>
        {[1, 2, 3].map((n) => (
          <li key={n}>{t(`fold-try-${k}-${n}`, args)}</li>
        ))}
      </ol>
      {plan.command !== null && (
        <>
          <p>{t('fold-try-command')}</p>
          <code className="fold-try__command ltr" dir="ltr">
            {plan.command}
          </code>
        </>
      )}
    </ConfirmDialog>
  );
}
