# Quorvane shell integration for PowerShell 7 and Windows PowerShell 5.1: wraps the prompt and
# the read-line function to print the prompt, command and folder marks (OSC 133, 633 and 7) that
# Quorvane reads to record each command as a block.
if ($Global:__QvLoaded) { return }
$Global:__QvLoaded = $true
$Global:__QvRunning = $false
$Global:__QvOriginalPrompt = $function:prompt

# The command line for OSC 633;E: backslash doubled; ";" and every control character as \xNN.
function Global:__QvEscape([string]$Text) {
    $builder = [System.Text.StringBuilder]::new()
    foreach ($ch in $Text.ToCharArray()) {
        if ($ch -eq [char]0x5C) {
            [void]$builder.Append('\\')
        } elseif ($ch -eq [char]0x3B -or [int]$ch -lt 0x20) {
            [void]$builder.Append(('\x{0:x2}' -f [int]$ch))
        } else {
            [void]$builder.Append($ch)
        }
    }
    $builder.ToString()
}

function Global:prompt {
    $ok = $?
    $code = $Global:LASTEXITCODE
    $esc = [char]27
    $bel = [char]7
    $out = ''
    if ($Global:__QvRunning) {
        $exit = if ($ok) { 0 } elseif ($null -ne $code -and $code -ne 0) { $code } else { 1 }
        $out += "$esc]133;D;$exit$bel"
        $Global:__QvRunning = $false
    }
    $location = $ExecutionContext.SessionState.Path.CurrentLocation
    if ($location.Provider.Name -eq 'FileSystem') {
        $pieces = ($location.ProviderPath -replace '\\', '/') -split '/' |
            ForEach-Object { [System.Uri]::EscapeDataString($_) }
        $path = $pieces -join '/'
        if (-not $path.StartsWith('/')) { $path = '/' + $path }
        $out += "$esc]7;file://$([System.Environment]::MachineName)$path$bel"
    }
    $out += "$esc]133;A$bel"
    $Global:LASTEXITCODE = $code
    $text = if ($Global:__QvOriginalPrompt) { & $Global:__QvOriginalPrompt } else { 'PS> ' }
    $Global:LASTEXITCODE = $code
    return $out + $text + "$esc]133;B$bel"
}

if (Test-Path Function:\PSConsoleHostReadLine) {
    $Global:__QvOriginalReadLine = $function:PSConsoleHostReadLine
    function Global:PSConsoleHostReadLine {
        $line = & $Global:__QvOriginalReadLine
        if ($line -and $line.Trim().Length -gt 0) {
            $esc = [char]27
            $bel = [char]7
            [Console]::Write("$esc]633;E;$(__QvEscape $line)$bel$esc]133;C$bel")
            $Global:__QvRunning = $true
        }
        $line
    }
}
