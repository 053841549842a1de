# Quorvane shell integration for Nushell: switches on Nushell's own prompt, command and folder
# marks (OSC 133, 633 and 7).
$env.config.shell_integration.osc133 = true
$env.config.shell_integration.osc633 = true
$env.config.shell_integration.osc7 = true
