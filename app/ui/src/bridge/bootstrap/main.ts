// The script the window shell injects: the shell writes the page's settings, a JSON object, in
// place of the one free name below when it installs the script.

import { installBridge, type BootstrapConfig, type BridgeWindow } from './install';

declare const QUORVANE_BOOTSTRAP_CONFIG: BootstrapConfig;

installBridge(window as unknown as BridgeWindow, QUORVANE_BOOTSTRAP_CONFIG);
