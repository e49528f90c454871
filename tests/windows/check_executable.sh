#!/usr/bin/env bash
# PalimpApp.exe declares what a 32-bit Windows GUI program for Windows 5.1 and later should:
# PE32 for i386, the GUI subsystem, subsystem and OS version 5.1, address-space
# randomisation (with the relocations it needs), data-execution prevention, terminal-server
# awareness, resources, and no DLL of the compiler's runtime among its imports.
#
# Usage: check_executable.sh OBJDUMP PalimpApp.exe
set -euo pipefail
objdump=${1:?usage: $0 OBJDUMP EXE}
exe=${2:?usage: $0 OBJDUMP EXE}

headers=$("$objdump" -p "$exe" | sed '/^PE File Base Relocations/,$d')
sections=$("$objdump" -h "$exe")
failures=0
expect() {
    local what=$1 pattern=$2 text=$3
    if grep -qE "$pattern" <<< "$text"; then
        echo "ok: $what"
    else
        echo "FAIL: $what (no line matching '$pattern')"
        failures=$((failures + 1))
    fi
}

expect "PE32 for i386" 'file format pei-i386' "$headers"
expect "PE32 optional header" '^Magic[[:space:]]+010b[[:space:]]+\(PE32\)' "$headers"
expect "GUI subsystem" '^Subsystem[[:space:]]+00000002[[:space:]]+\(Windows GUI\)' "$headers"
expect "subsystem version 5" '^MajorSubsystemVersion[[:space:]]+5$' "$headers"
expect "subsystem version .1" '^MinorSubsystemVersion[[:space:]]+1$' "$headers"
expect "OS version 5" '^MajorOSystemVersion[[:space:]]+5$' "$headers"
expect "OS version .1" '^MinorOSystemVersion[[:space:]]+1$' "$headers"
expect "DYNAMIC_BASE" '^[[:space:]]+DYNAMIC_BASE$' "$headers"
expect "NX_COMPAT" '^[[:space:]]+NX_COMPAT$' "$headers"
expect "TERMINAL_SERVER_AWARE" '^[[:space:]]+TERMINAL_SERVICE_AWARE$' "$headers"
expect "relocations not stripped" '^Entry 5 [0-9a-f]{8} [0-9a-f]*[1-9a-f][0-9a-f]* Base Relocation Directory' "$headers"
expect ".reloc section" '^ +[0-9]+ \.reloc ' "$sections"
expect ".rsrc section" '^ +[0-9]+ \.rsrc ' "$sections"
if grep -qiE 'characteristics 0x[0-9a-f]*' <<< "$headers" &&
    (($(grep -iE '^Characteristics 0x' <<< "$headers" | awk '{print $2}') & 0x0001)); then
    echo "FAIL: relocations stripped (IMAGE_FILE_RELOCS_STRIPPED set)"
    failures=$((failures + 1))
else
    echo "ok: IMAGE_FILE_RELOCS_STRIPPED clear"
fi

# The imports are the system's own DLLs; the compiler's runtime is linked in.
dlls=$(grep -E 'DLL Name:' <<< "$headers" | awk '{print tolower($3)}' | sort -u)
echo "imports: $(tr '\n' ' ' <<< "$dlls")"
for dll in $dlls; do
    case "$dll" in
        kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | msvcrt.dll | advapi32.dll | shell32.dll | ole32.dll) ;;
        *)
            echo "FAIL: imports $dll, which is not part of Windows"
            failures=$((failures + 1))
            ;;
    esac
done
for dll in user32.dll gdi32.dll comctl32.dll kernel32.dll; do
    expect "imports $dll" "^$dll\$" "$dlls"
done

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "executable: all checks passed"
