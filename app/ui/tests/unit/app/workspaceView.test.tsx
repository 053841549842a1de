import { act, useState } from 'react';
import { waitFor } from '@testing-library/react';
import { expect, test, vi } from 'vitest';
import { WorkspaceView } from '../../../src/app/WorkspaceView';
import { startingVisible } from '../../../src/features/terminal/startOrder';
import type { PaneViewProps } from '../../../src/features/workspace';
import { createWorkspaceStore } from '../../../src/features/workspace/store';
import { renderWithCommands, testAppStore } from '../features/commands/commandsHarness';

// A pane on the screen starts until the test lets it show its prompt.
let prompt!: () => void;
function Pane({ paneId, visible }: PaneViewProps) {
  useState(() => visible && startingVisible(new Promise<void>((resolve) => (prompt = resolve))));
  return <p data-pane={paneId} />;
}

function restoredThree() {
  const workspace = createWorkspaceStore();
  const ids = [0, 1, 2].map(() => workspace.getState().newTab());
  workspace.getState().activateTab(ids[0]);
  const host = renderWithCommands(testAppStore(), workspace, <WorkspaceView PaneView={Pane} />);
  return { workspace, ids, panes: () => host.querySelectorAll('[data-pane]').length };
}

test("the hidden tabs' panes mount once the visible ones show their prompts", async () => {
  const { panes } = restoredThree();
  await waitFor(() => expect(panes()).toBeGreaterThan(0));
  expect(panes()).toBe(1);
  await act(async () => prompt());
  // After the prompt's frame.
  await vi.waitFor(() => expect(panes()).toBe(3));
});

test('a switch to another tab mounts every tab and keeps them mounted', async () => {
  const { workspace, ids, panes } = restoredThree();
  await waitFor(() => expect(panes()).toBe(1));
  act(() => workspace.getState().activateTab(ids[2]));
  expect(panes()).toBe(3);
  act(() => workspace.getState().activateTab(ids[0]));
  expect(panes()).toBe(3);
});
