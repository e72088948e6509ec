#!/usr/bin/env bash
# Prints the error listing and the filing form through Qt on a real CUPS scheduler with a
# cups-pdf queue as the default, and reads back the PDFs the queue wrote.
#
# The scheduler is one of our own, on a private socket under a temporary folder: the
# machine's scheduler, if one runs, and its queues and default are never touched. Everything
# started here is stopped here, and only that. Exit 77 (skipped) with the reason when the
# machine cannot run one (not root, packages missing).
#
# Usage: print-through-cups.sh <test_reports>
set -uo pipefail
tests=$1

skip() {
    echo "SKIPPED: $*"
    exit 77
}

[ "$(id -u)" -eq 0 ] || skip "the cups-pdf backend runs only under a scheduler started as root"
for tool in cupsd lpadmin lpstat pdftotext; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps.sh installs it)"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "the cups-pdf backend is missing (printer-driver-cups-pdf)"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -r "$ppd" ] || skip "$ppd is missing (printer-driver-cups-pdf)"

work=$(mktemp -d /tmp/sorteval-cups.XXXXXX)
scheduler=
made_out=
cleanup() {
    if [ -n "$scheduler" ] && kill -0 "$scheduler" 2>/dev/null; then
        kill "$scheduler"
        wait "$scheduler" 2>/dev/null
    fi
    [ -n "$made_out" ] && rmdir "$made_out" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work"/{etc/ppd,spool/tmp,cache,state,log}
# The filters run as the scheduler's unprivileged user and read the queue's PPD from here.
chmod 755 "$work"
cat >"$work/etc/cupsd.conf" <<CONF
Listen $work/cups.sock
Browsing Off
LogLevel ${CUPS_LOG_LEVEL:-warn}
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
cat >"$work/etc/cups-files.conf" <<CONF
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
SystemGroup root
Sandboxing Relaxed
CONF

cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" &
scheduler=$!
export CUPS_SERVER=$work/cups.sock
for _ in $(seq 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    kill -0 "$scheduler" 2>/dev/null || { cat "$work/log/error_log" 2>/dev/null; echo "FAILED: the scheduler did not start"; exit 1; }
    sleep 0.2
done
lpstat -r | grep -q "is running" || { echo "FAILED: the scheduler does not answer"; exit 1; }

# With no queue at all the engine refuses the printout with its no-printer code.
"$tests" --gtest_filter='CupsPrinting.WithoutAnyQueueTheRunFails' || exit 1

# cups-pdf gets PostScript; made by pdftocairo it keeps the text readable in the PDF that
# Ghostscript writes from it (the other renderers leave glyphs without their letters).
lpadmin -p SortevalPDF -E -v cups-pdf:/ -P "$ppd" -o pdftops-renderer-default=pdftocairo \
    || { echo "FAILED: lpadmin"; exit 1; }
lpadmin -d SortevalPDF || exit 1
echo "queue: $(lpstat -d)"

# cups-pdf writes where its configuration says, under the home folder of the job's user.
home=$(getent passwd "$(id -un)" | cut -d: -f6)
out=$(sed -n 's/^Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf | tail -1)
out=${out:-/var/spool/cups-pdf/\$\{USER\}}
out=${out//\$\{HOME\}/$home}
out=${out//\$\{USER\}/$(id -un)}
[ -d "$out" ] || { mkdir -p "$out" && made_out=$out; }
touch "$work/marker"

"$tests" --gtest_filter='CupsPrinting.ErrorListingAndFilingForm' || exit 1

written=()
for _ in $(seq 150); do
    mapfile -t written < <(find "$out" -maxdepth 1 -name '*.pdf' -newer "$work/marker")
    [ ${#written[@]} -ge 2 ] && [ -z "$(lpstat -o 2>/dev/null)" ] && break
    sleep 0.2
done
status=0
text=$(for pdf in "${written[@]}"; do pdftotext -layout "$pdf" - 2>/dev/null; done)
rm -f "${written[@]}"
if [ ${#written[@]} -lt 2 ]; then
    echo "FAILED: the queue wrote ${#written[@]} PDF file(s) in $out, not 2"
    tail -20 "$work/log/error_log" 2>/dev/null
    exit 1
fi
for expected in "Reporte de ERRORES detectados en la generación." "Total de errores: 3" \
    "IMPRESO POR CUPS 3" "Página 1 de 1" "30-71234567-1" "RECTIFICATIVA Nº 01" \
    "*** SIN MOVIMIENTOS ***" "Nombre del archivo generado: 0012345678F0839.B64"; do
    if ! grep -qF -- "$expected" <<<"$text"; then
        echo "FAILED: \"$expected\" is not in what the queue printed"
        status=1
    fi
done
if [ $status -ne 0 ]; then
    tail -40 "$work/log/error_log" 2>/dev/null
else
    echo "printed through CUPS: ${#written[@]} PDF files read back"
fi
exit $status
