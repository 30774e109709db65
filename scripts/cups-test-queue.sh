#!/usr/bin/env bash
# A private CUPS scheduler for the tests that print on a real queue. It needs no root and
# writes nothing outside DIR.
#   cups-test-queue.sh start DIR   starts it afresh and writes DIR/env
#   cups-test-queue.sh stop DIR    stops the scheduler this script started, by its pid
#   cups-test-queue.sh resume DIR  starts the stopped scheduler of DIR again, its queues and
#                                  jobs as they were
#   cups-test-queue.sh pause DIR   stops the scheduler's process where it is (SIGSTOP): it keeps
#                                  its socket and takes connections, but answers nothing
#   cups-test-queue.sh continue DIR
#                                  lets the paused scheduler go on (SIGCONT)
#   cups-test-queue.sh default DIR NAME
#                                  makes queue NAME the scheduler's default printer
#   cups-test-queue.sh queue DIR delete|reject|disable|add|add-password NAME [REASON]
#                                  deletes a queue, makes it refuse new jobs, or pauses it
#                                  (it takes jobs and holds them), with the scheduler's own
#                                  lpadmin, cupsreject and cupsdisable, giving the scheduler
#                                  REASON where one is given; or adds a raw queue NAME that
#                                  files its jobs as ETIQUETAS_RAW_QUEUE does; add-password
#                                  adds one whose jobs need a user and password
#   cups-test-queue.sh queue DIR add-zpl NAME
#                                  adds queue NAME on the scheduler's sample ZPL label driver
#                                  (zebra.ppd, 203 dpi), its ZPL filed as ETIQUETAS_RAW_QUEUE
#                                  files its jobs
#   cups-test-queue.sh queue DIR add-supplies NAME
#                                  adds a raw queue NAME whose printer says its supplies (a
#                                  ribbon at 40%) with each job it prints, as a label printer's
#                                  backend reports them: the scheduler lists them once a job
#                                  has printed on it
#   cups-test-queue.sh queue DIR add-duplex NAME
#                                  adds queue NAME whose driver prints on both sides by default
#                                  (the label queue's PPD with a Duplex option defaulting to the
#                                  long edge: sides-default is two-sided-long-edge, and no saved
#                                  option says so), its jobs filed as ETIQUETAS_RAW_QUEUE files
#                                  its jobs
#   cups-test-queue.sh tls DIR     gives the running scheduler a keychain folder of its own it
#                                  may write (DIR/root/ssl): it makes a self-signed certificate
#                                  there when a client first asks it to encrypt a connection
#                                  (an upgrade to TLS), and encrypts from then on; without it
#                                  the scheduler cannot
#   cups-test-queue.sh instance DIR QUEUE/INSTANCE OPTION=VALUE...
#                                  saves an instance of a queue with those options, a line as
#                                  lpoptions writes one, in DIR/root/lpoptions: the file a client
#                                  reads as the system's saved options when its CUPS_SERVERROOT
#                                  is DIR/root (lpoptions itself would write in the user's home
#                                  folder, and start the line with the queue's saved options)
# The scheduler listens on its own socket (CUPS_SERVER in DIR/env), keeps its own spool,
# configuration and backend folder under DIR, and keeps every job's file, so a test can read
# the PDF that Qt sent. It has two queues, both ending in a small backend of ours that files
# each job in DIR:
#   ETIQUETAS_CUPS_QUEUE  a PostScript label printer (the cups-pdf PPD): the filtered job is
#                         turned into a PDF in ETIQUETAS_CUPS_PDF_OUT, named after the job;
#   ETIQUETAS_RAW_QUEUE   a raw queue (no filter): the job's exact bytes go to
#                         ETIQUETAS_RAW_OUT, as "<title>-<job id>.prn".
# The system's own scheduler, if one runs, is left alone. With ETIQUETAS_CUPS_LOG_LEVEL set
# (debug, say) at start, the scheduler logs at that level in DIR/log/error_log.
set -euo pipefail

cmd=${1:?start or stop}
dir=$(realpath -m "${2:?state folder}")
queue=etiquetas-pdf
raw_queue=etiquetas-raw
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

stop() {
  if [[ -f $dir/cupsd.pid ]]; then
    pid=$(cat "$dir/cupsd.pid")
    if kill -0 "$pid" 2>/dev/null; then
      # A paused scheduler only ends once it may go on.
      kill "$pid"
      kill -CONT "$pid" 2>/dev/null || true
      for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -KILL "$pid" 2>/dev/null || true
    fi
    rm -f "$dir/cupsd.pid"
  fi
  return 0
}

# CUPS 2.4 warns of a queue made with a PPD ("lpadmin: Printer drivers are deprecated and will
# stop working in a future version of CUPS.", and some versions likewise of a raw queue).
# Those are the queues the tests print on, so that one line is left out; any other complaint
# of lpadmin still shows, and a failure still stops the script.
lpadmin_sem_aviso() {
  local saida status=0
  saida=$(/usr/sbin/lpadmin "$@" 2>&1) || status=$?
  grep -v 'are deprecated and will stop working in a future version of CUPS' <<<"$saida" |
    sed '/^$/d' >&2 || true
  return "$status"
}
# Starts the scheduler on the configuration in DIR and waits for its socket.
launch() {
  /usr/sbin/cupsd -f -c "$dir/root/cupsd.conf" -s "$dir/root/cups-files.conf" &
  echo $! > "$dir/cupsd.pid"
  # As long as it lives: a busy machine may take seconds; two minutes is only a last guard.
  for _ in $(seq 1200); do
    [[ -S $sock ]] || ! kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null && break
    sleep 0.1
  done
  # The socket is there before the scheduler takes connections on it: the queues are added
  # once it answers.
  for _ in $(seq 1200); do
    [[ -S $sock ]] || break
    CUPS_SERVER=$sock lpstat -r 2>/dev/null | grep -q 'is running' && return 0
    kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || break
    sleep 0.1
  done
  echo "cups-test-queue: the scheduler did not start" >&2; cat "$dir/log/error_log" >&2 || true; stop; exit 1
}

sock=$dir/cups.sock
case $cmd in
  stop) stop; exit 0 ;;
  pause|continue)
    [[ -f $dir/cupsd.pid ]] || { echo "cups-test-queue: no scheduler in $dir" >&2; exit 1; }
    signal=STOP
    [[ $cmd == continue ]] && signal=CONT
    kill -s "$signal" "$(cat "$dir/cupsd.pid")"
    exit 0 ;;
  default)
    CUPS_SERVER=$sock /usr/sbin/lpadmin -d "${3:?queue name}"
    exit 0 ;;
  resume)
    [[ -f $dir/root/cupsd.conf ]] || { echo "cups-test-queue: no scheduler in $dir" >&2; exit 1; }
    if [[ -f $dir/cupsd.pid ]] && kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then exit 0; fi
    rm -f "$sock"
    launch
    exit 0 ;;
  queue)
    action=${3:?delete, reject, disable, add, add-password, add-zpl, add-supplies or add-duplex}
    name=${4:?queue name}
    reason=(${5+-r "$5"})
    export CUPS_SERVER=$sock
    case $action in
      delete) /usr/sbin/lpadmin -x "$name" ;;
      reject) /usr/sbin/cupsreject "${reason[@]}" "$name" ;;
      disable) /usr/sbin/cupsdisable "${reason[@]}" "$name" ;;
      add) lpadmin_sem_aviso -p "$name" -E -v etiquetas-teste:/raw ;;
      # A ZPL label printer at 203 dpi on the scheduler's own sample driver (rastertolabel):
      # the job's ZPL is filed as the raw queue files its jobs.
      add-zpl) lpadmin_sem_aviso -p "$name" -E -v etiquetas-teste:/raw -m drv:///sample.drv/zebra.ppd ;;
      # A raw queue whose backend says the printer's supplies with each job, as a label
      # printer's does: the scheduler lists them once a job has printed on it.
      add-supplies) lpadmin_sem_aviso -p "$name" -E -v etiquetas-teste:/raw/supplies ;;
      # A raw queue whose jobs need a user and password (the policy "senha" below); the peer
      # credentials of the local socket are not taken for one.
      add-password)
        lpadmin_sem_aviso -p "$name" -E -v etiquetas-teste:/raw -o printer-op-policy=senha ;;
      # Two-sided by its driver's default alone, as a duplex office printer's PPD makes it.
      add-duplex)
        duplex_ppd=$dir/duplex.ppd
        sed -e '/^\*CloseGroup: General/i\
*OpenUI *Duplex/2-Sided Printing: PickOne\
*OrderDependency: 10 AnySetup *Duplex\
*DefaultDuplex: DuplexNoTumble\
*Duplex None/Off: "<</Duplex false>>setpagedevice"\
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"\
*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"\
*CloseUI: *Duplex' "$ppd" > "$duplex_ppd"
        lpadmin_sem_aviso -p "$name" -E -v etiquetas-teste:/raw -P "$duplex_ppd" ;;
      *) echo "usage: $0 queue DIR delete|reject|disable|add|add-password|add-zpl|add-supplies|add-duplex NAME [REASON]" >&2; exit 2 ;;
    esac
    exit 0 ;;
  tls)
    [[ -d $dir/root ]] || { echo "cups-test-queue: no scheduler in $dir" >&2; exit 1; }
    # Only the scheduler reads it (it runs as this user, or as root).
    mkdir -p "$dir/root/ssl"
    chmod 0700 "$dir/root/ssl"
    exit 0 ;;
  instance)
    destination=${3:?queue/instance}
    [[ $destination == */* ]] || { echo "cups-test-queue: $destination names no instance" >&2; exit 2; }
    [[ -d $dir/root ]] || { echo "cups-test-queue: no scheduler in $dir" >&2; exit 1; }
    shift 3
    echo "Dest $destination $*" >> "$dir/root/lpoptions"
    exit 0 ;;
  start) ;;
  *) echo "usage: $0 start|stop|resume|pause|continue|tls DIR, default DIR NAME, queue DIR ACTION NAME [REASON], or instance DIR QUEUE/INSTANCE OPTION=VALUE..." >&2; exit 2 ;;
esac

# A scheduler left from an earlier run of this folder is stopped: its queues may be stale.
stop
for tool in /usr/sbin/cupsd /usr/sbin/lpadmin; do
  [[ -x $tool ]] || { echo "cups-test-queue: $tool is missing (apt-get install cups)" >&2; exit 1; }
done
command -v gs >/dev/null ||
  { echo "cups-test-queue: gs is missing (apt-get install ghostscript)" >&2; exit 1; }
[[ -r $ppd ]] ||
  { echo "cups-test-queue: $ppd is missing (apt-get install printer-driver-cups-pdf)" >&2; exit 1; }

rm -rf "$dir"
mkdir -p "$dir"/{root/ppd,spool/tmp,state,cache,log,pdf,raw,bin/backend}
chmod 0755 "$dir" "$dir/root" "$dir/bin" "$dir/bin/backend" "$dir/pdf" "$dir/raw"
# Run by root, the scheduler runs its filters as the user lp.
chgrp lp "$dir/spool" "$dir/spool/tmp" "$dir/state" "$dir/cache" 2>/dev/null || true
chmod 0770 "$dir/spool" "$dir/state" "$dir/cache"
chmod 1770 "$dir/spool/tmp"

# The scheduler's program folder: the system's filters and helpers, and a backend folder
# holding only our backend.
for sub in filter cgi-bin daemon monitor notifier driver; do
  [[ -e /usr/lib/cups/$sub ]] && ln -s "/usr/lib/cups/$sub" "$dir/bin/$sub"
done
backend=$dir/bin/backend/etiquetas-teste
cat > "$backend" <<'BACKEND'
#!/bin/sh
# Files each job in the folder its device URI names (etiquetas-teste:/pdf or
# etiquetas-teste:/raw under the test scheduler's folder): "pdf" turns the PostScript it gets
# into a PDF, "raw" keeps the bytes as they came. The file appears whole, under its final
# name, only once it is complete. A URI ending in "/supplies" (etiquetas-teste:/raw/supplies)
# also says the printer's supplies, a ribbon at 40%, as a label printer's backend does.
#   etiquetas-teste job-id user title copies options [file]
if [ $# -eq 0 ]; then
  echo 'file etiquetas-teste "Unknown" "Etiquetas test output"'
  exit 0
fi
[ $# -ge 5 ] || { echo "ERROR: usage: $0 job-id user title copies options [file]" >&2; exit 1; }
umask 022
kind=${DEVICE_URI#*:/}
if [ "${kind%/supplies}" != "$kind" ]; then
  kind=${kind%/supplies}
  echo "ATTR: marker-names=Fita marker-types=ribbon-wax marker-colors=#000000" >&2
  echo "ATTR: marker-levels=40 marker-low-levels=10 marker-high-levels=100" >&2
fi
out="@DIR@/$kind"
[ -d "$out" ] || { echo "ERROR: no output folder $out" >&2; exit 1; }
name=$(printf '%s' "$3" | tr -c 'A-Za-z0-9._-' '_')
[ -n "$name" ] || name=job
if [ $# -ge 6 ]; then input=$6; else input=-; fi
tmp="$out/.$1.part"
case $kind in
  pdf)
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$tmp" "$input" >&2 ||
      { rm -f "$tmp"; echo "ERROR: the job could not be made a PDF" >&2; exit 1; }
    final="$out/$name-$1.pdf" ;;
  *)
    cat "$input" > "$tmp" || { rm -f "$tmp"; exit 1; }
    final="$out/$name-$1.prn" ;;
esac
mv "$tmp" "$final"
echo "INFO: job $1 filed as $final" >&2
exit 0
BACKEND
escaped_dir=$(printf '%s' "$dir" | sed -e 's/[\\&|]/\\&/g')
sed -i -e "s|@DIR@|$escaped_dir|" "$backend"
# Mode 0700: a scheduler run by root runs it as root, one run by a user as that user.
chmod 0700 "$backend"

cat > "$dir/root/cupsd.conf" <<CONF
Listen $sock
LogLevel ${ETIQUETAS_CUPS_LOG_LEVEL:-warn}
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
<Policy senha>
  <Limit Create-Job Print-Job Print-URI Validate-Job Send-Document>
    AuthType Basic
    Require valid-user
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$dir/root/cups-files.conf" <<CONF
ServerRoot $dir/root
ServerBin $dir/bin
RequestRoot $dir/spool
TempDir $dir/spool/tmp
StateDir $dir/state
CacheDir $dir/cache
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
# Its keychain, the default under ServerRoot, said here as the tls command makes it.
ServerKeychain $dir/root/ssl
SystemGroup $(id -gn)
Sandboxing Relaxed
# A queue that needs a password needs one: the local socket's peer credentials are no login.
PeerCred off
CONF

launch

export CUPS_SERVER=$sock
lpadmin_sem_aviso -p "$queue" -E -v etiquetas-teste:/pdf -P "$ppd"
lpadmin_sem_aviso -p "$raw_queue" -E -v etiquetas-teste:/raw
{
  printf 'export CUPS_SERVER=%q\n' "$sock"
  printf 'export ETIQUETAS_CUPS_QUEUE=%q\n' "$queue"
  printf 'export ETIQUETAS_CUPS_SPOOL=%q\n' "$dir/spool"
  printf 'export ETIQUETAS_CUPS_PDF_OUT=%q\n' "$dir/pdf"
  printf 'export ETIQUETAS_RAW_QUEUE=%q\n' "$raw_queue"
  printf 'export ETIQUETAS_RAW_OUT=%q\n' "$dir/raw"
} > "$dir/env"
echo "cups-test-queue: queues $queue and $raw_queue ready on $sock (pid $(cat "$dir/cupsd.pid"))"
