#!/usr/bin/env bash
# A private CUPS scheduler with one cups-pdf queue, for the tests that print on a real queue.
#   cups-test-queue.sh start DIR   starts it afresh and writes DIR/env
#   cups-test-queue.sh stop DIR    stops the scheduler this script started, by its pid
# The scheduler listens on its own socket (CUPS_SERVER in DIR/env), keeps its own spool and
# configuration under DIR, and keeps every job's file, so a test can read the PDF that Qt
# sent. The system's own scheduler, if one runs, is left alone.
set -euo pipefail

cmd=${1:?start or stop}
dir=$(realpath -m "${2:?state folder}")
# cups-pdf reads a queue's own settings from /etc/cups/cups-pdf-<queue>.conf: a name of this
# folder's own keeps two test runs on one machine from taking each other's output folder.
queue=etiquetas-pdf-$(printf '%s' "$dir" | md5sum | cut -c1-8)

stop() {
  if [[ -f $dir/cupsd.pid ]]; then
    pid=$(cat "$dir/cupsd.pid")
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid"
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -f "$dir/cupsd.pid"
  fi
  rm -f "/etc/cups/cups-pdf-$queue.conf"
  return 0
}

if [[ $cmd == stop ]]; then stop; exit 0; fi
[[ $cmd == start ]] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }

# A scheduler left from an earlier run of this folder is stopped: its queue may be stale.
stop
for tool in cupsd lpadmin lpstat; do
  command -v "$tool" >/dev/null || [[ -x /usr/sbin/$tool ]] ||
    { echo "cups-test-queue: $tool is missing (apt-get install cups)" >&2; exit 1; }
done
[[ -x /usr/lib/cups/backend/cups-pdf ]] ||
  { echo "cups-test-queue: cups-pdf is missing (apt-get install printer-driver-cups-pdf)" >&2; exit 1; }

rm -rf "$dir"
mkdir -p "$dir"/{root/ppd,spool/tmp,state,cache,log,pdf}
chmod 0755 "$dir" "$dir/root" "$dir/pdf"
chgrp lp "$dir/spool" "$dir/spool/tmp" "$dir/state" "$dir/cache" 2>/dev/null || true
chmod 0770 "$dir/spool" "$dir/state" "$dir/cache"
chmod 1770 "$dir/spool/tmp"
sock=$dir/cups.sock

cat > "$dir/root/cupsd.conf" <<CONF
Listen $sock
LogLevel warn
PreserveJobFiles Yes
PreserveJobHistory Yes
MaxJobs 0
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$dir/root/cups-files.conf" <<CONF
ServerRoot $dir/root
RequestRoot $dir/spool
TempDir $dir/spool/tmp
StateDir $dir/state
CacheDir $dir/cache
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
SystemGroup root
Sandboxing Relaxed
CONF
# The queue's own cups-pdf settings: its output goes to DIR/pdf, named after the job.
cat > "/etc/cups/cups-pdf-$queue.conf" <<CONF
Out $dir/pdf
AnonDirName $dir/pdf
Label 0
TitlePref 1
UserUMask 0022
Grp root
CONF

/usr/sbin/cupsd -f -c "$dir/root/cupsd.conf" -s "$dir/root/cups-files.conf" &
echo $! > "$dir/cupsd.pid"
for _ in $(seq 100); do [[ -S $sock ]] && break; sleep 0.1; done
[[ -S $sock ]] || { echo "cups-test-queue: the scheduler did not start" >&2; cat "$dir/log/error_log" >&2 || true; stop; exit 1; }

export CUPS_SERVER=$sock
/usr/sbin/lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
cat > "$dir/env" <<ENV
export CUPS_SERVER=$sock
export ETIQUETAS_CUPS_QUEUE=$queue
export ETIQUETAS_CUPS_SPOOL=$dir/spool
export ETIQUETAS_CUPS_PDF_OUT=$dir/pdf
ENV
echo "cups-test-queue: queue $queue ready on $sock (pid $(cat "$dir/cupsd.pid"))"
