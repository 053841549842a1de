import { lazy } from 'react';

// The dialog frame is loaded on first use: nothing of it is needed for the first paint.
const frame = () => import('./ConfirmFrame');
export const ConfirmFrame = lazy(() => frame().then((m) => ({ default: m.ConfirmFrame })));
export const BusyList = lazy(() => frame().then((m) => ({ default: m.BusyList })));
