import { fireEvent, render } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, test } from 'vitest';
import {
  fitPanels,
  PanelFitProvider,
  terminalFloor,
  usePanelRaise,
  usePanelWidth,
  type PanelNeed,
} from '../../../../src/features/layout';

const sidebar: PanelNeed = { id: 'sidebar', want: 240, min: 180, opened: 1 };
const viewer: PanelNeed = { id: 'viewer', want: 420, min: 280, opened: 2 };
const activity: PanelNeed = { id: 'activity', want: 360, min: 300, opened: 3 };
const folds: PanelNeed = { id: 'fold-panel', want: 360, min: 300, opened: 4 };
const floor = terminalFloor(13);

describe('fitPanels', () => {
  test('the panes keep room for 40 columns of the font, with the pane around them', () => {
    expect(terminalFloor(13)).toBe(371);
    expect(terminalFloor(26)).toBeGreaterThan(2 * 13 * 0.6 * 40);
  });

  test.each([
    {
      what: 'a wide window shows every panel at its width',
      space: 2400,
      panels: [sidebar, viewer, activity, folds],
      widths: { sidebar: 240, viewer: 420, activity: 360, 'fold-panel': 360 },
    },
    {
      what: 'at the least window the sidebar, opened first, folds and the viewer shrinks',
      space: 720,
      panels: [sidebar, viewer],
      widths: { sidebar: null, viewer: 720 - floor },
    },
    {
      what: 'at 1600 px the oldest panels shrink to their least width first, none folds',
      space: 1600,
      panels: [sidebar, viewer, activity, folds],
      widths: {
        sidebar: 180,
        viewer: 420 - (1380 - (1600 - floor) - 60),
        activity: 360,
        'fold-panel': 360,
      },
    },
    {
      what: 'at 1200 px the two oldest fold, as the least widths of three leave the panes too little',
      space: 1200,
      panels: [sidebar, viewer, activity, folds],
      widths: { sidebar: null, viewer: null, activity: 360, 'fold-panel': 360 },
    },
    {
      what: 'order of opening decides, not order in the row',
      space: 720,
      panels: [{ ...sidebar, opened: 9 }, viewer],
      widths: { sidebar: 240, viewer: null },
    },
    {
      what: 'the panel opened last stays at its least width when nothing else can give way',
      space: 720,
      font: 22,
      panels: [{ ...viewer, want: 900 }],
      widths: { viewer: 280 },
    },
  ])('$what', ({ space, font, panels, widths }) => {
    const fitted = Object.fromEntries(fitPanels(space, font ? terminalFloor(font) : floor, panels));
    expect(fitted).toEqual(widths);
    const taken = Object.values(fitted).reduce<number>((sum, w) => sum + (w ?? 0), 0);
    if (panels.length > 1) expect(space - taken).toBeGreaterThanOrEqual(floor);
  });
});

function Panel({ id, want, min }: { id: string; want: number; min: number }) {
  const width = usePanelWidth(id, want, min);
  return <aside data-id={id} hidden={width === null} data-width={width ?? ''} />;
}

function Shell() {
  const [viewer, setViewer] = useState(false);
  const raise = usePanelRaise();
  return (
    <>
      <Panel id="sidebar" want={240} min={180} />
      {viewer && <Panel id="viewer" want={420} min={280} />}
      <button id="viewer" onClick={() => setViewer((v) => !v)} />
      <button id="raise" onClick={() => raise('sidebar')} />
    </>
  );
}

afterEach(() => {
  document.body.innerHTML = '';
});

describe('PanelFitProvider', () => {
  test('a panel opened at the least window folds the older one, which comes back when asked for or when the newer closes', () => {
    Object.defineProperty(window, 'innerWidth', { configurable: true, value: 720 });
    const root = render(
      <PanelFitProvider fontSize={13}>
        <Shell />
      </PanelFitProvider>,
    );
    const host = root.container;
    const panel = (id: string) => host.querySelector<HTMLElement>(`aside[data-id="${id}"]`)!;
    const click = (id: string) => fireEvent.click(host.querySelector(`button#${id}`)!);
    expect(panel('sidebar').dataset.width).toBe('240');

    click('viewer');
    expect(panel('sidebar').hidden).toBe(true);
    expect(panel('viewer').dataset.width).toBe(String(720 - floor));

    click('raise');
    expect(panel('sidebar').dataset.width).toBe('240');
    expect(panel('viewer').hidden).toBe(true);

    Object.defineProperty(window, 'innerWidth', { configurable: true, value: 1600 });
    fireEvent(window, new Event('resize'));
    expect(panel('viewer').dataset.width).toBe('420');
    Object.defineProperty(window, 'innerWidth', { configurable: true, value: 720 });
    fireEvent(window, new Event('resize'));
    click('viewer');
    expect(panel('sidebar').dataset.width).toBe('240');
    root.unmount();
  });
});
