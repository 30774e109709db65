#include "destination_list.h"

#include <QHash>
#include <QStringDecoder>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scheduler {

namespace {

// Destinations as libcups keeps them, in its order (by name, then instance, case aside), freed
// as a whole.
struct Dests {
  Dests() = default;
  Dests(const Dests&) = delete;
  Dests& operator=(const Dests&) = delete;
  ~Dests() { cupsFreeDests(count, dests); }

  // The destination named, added where it is not there yet.
  cups_dest_t* add(const char* name, const char* instance) {
    count = cupsAddDest(name, instance, count, &dests);
    return cupsGetDest(name, instance, count, dests);
  }

  int count = 0;
  cups_dest_t* dests = nullptr;
};

// An attribute's values as libcups writes them into a destination's options: numbers, ranges
// ("1-5") and truth values ("true"), a single string as it stands, several comma-separated
// with their spaces, quotes and backslashes escaped.
QByteArray optionValue(ipp_attribute_t* attribute) {
  const int count = ippGetCount(attribute);
  QByteArray text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    switch (ippGetValueTag(attribute)) {
      case IPP_TAG_INTEGER:
      case IPP_TAG_ENUM:
        text += QByteArray::number(ippGetInteger(attribute, i));
        break;
      case IPP_TAG_BOOLEAN:
        text += ippGetBoolean(attribute, i) ? "true" : "false";
        break;
      case IPP_TAG_RANGE: {
        int upper = 0;
        const int lower = ippGetRange(attribute, i, &upper);
        text += QByteArray::number(lower);
        if (upper != lower) text += '-' + QByteArray::number(upper);
        break;
      }
      default: {
        const char* value = ippGetString(attribute, i, nullptr);
        if (count == 1 || !value) return value ? value : "";
        for (; *value; ++value) {
          if (std::strchr(" \t\n\\'\"", *value)) text += '\\';
          text += *value;
        }
      }
    }
  }
  return text;
}

// What libcups adds to a queue's destination of its description, as options under their own
// names (cups_get_dests, libcups 2.4): a saved option of such a name, in any case of letters,
// then merges into it, and libcups's encoding of a job leaves these names out, as lp's leaves
// them out.
constexpr const char* kDescription[] = {
    // What it is and where, and who may print on it.
    "printer-info", "printer-location", "printer-make-and-model", "device-uri",
    "printer-uri-supported", "printer-type", "printer-commands", "printer-is-shared",
    "printer-is-temporary", "auth-info-required", "printer-mandatory-job-attributes",
    // Its state.
    "printer-state", "printer-state-reasons", "printer-state-change-time",
    "printer-is-accepting-jobs",
    // Its supplies.
    "marker-names", "marker-types", "marker-colors", "marker-levels", "marker-low-levels",
    "marker-high-levels", "marker-message", "marker-change-time"};

// The name a queue's attribute has among its destination's options, as libcups names it: a
// description under its own name, a default under its name without "-default"; none for any
// other attribute, or a value libcups does not take.
std::optional<QByteArray> optionName(ipp_attribute_t* attribute) {
  const char* name = ippGetName(attribute);
  const ipp_tag_t tag = ippGetValueTag(attribute);
  switch (tag) {
    case IPP_TAG_BOOLEAN:
    case IPP_TAG_ENUM:
    case IPP_TAG_INTEGER:
    case IPP_TAG_KEYWORD:
    case IPP_TAG_NAME:
    case IPP_TAG_RANGE:
    case IPP_TAG_NAMELANG:
    case IPP_TAG_TEXT:
    case IPP_TAG_TEXTLANG:
    case IPP_TAG_URI:
      break;
    default:
      return std::nullopt;
  }
  for (const char* description : kDescription)
    if (!std::strcmp(name, description)) return QByteArray(name);
  // A default's value is a name, keyword, number, range or truth value.
  const char* end = std::strstr(name, "-default");
  if (!end || tag == IPP_TAG_NAMELANG || tag == IPP_TAG_TEXT || tag == IPP_TAG_TEXTLANG ||
      tag == IPP_TAG_URI || !std::strncmp(name, "notify-", 7) ||
      !std::strncmp(name, "print-quality-", 14))
    return std::nullopt;
  return QByteArray(name, end - name);
}

// The queues of a CUPS-Get-Printers answer, each with its description and defaults as options.
void readQueues(ipp_t* printers, Dests& queues) {
  ipp_attribute_t* attribute = ippFirstAttribute(printers);
  while (attribute) {
    // Each queue is a group of printer attributes of its own.
    if (ippGetGroupTag(attribute) != IPP_TAG_PRINTER || !ippGetName(attribute)) {
      attribute = ippNextAttribute(printers);
      continue;
    }
    QByteArray name;
    int count = 0;
    cups_option_t* options = nullptr;
    for (; attribute && ippGetGroupTag(attribute) == IPP_TAG_PRINTER && ippGetName(attribute);
         attribute = ippNextAttribute(printers)) {
      if (!std::strcmp(ippGetName(attribute), "printer-name") &&
          ippGetValueTag(attribute) == IPP_TAG_NAME) {
        name = ippGetString(attribute, 0, nullptr);
      } else if (const auto option = optionName(attribute)) {
        count =
            cupsAddOption(option->constData(), optionValue(attribute).constData(), count, &options);
      }
    }
    cups_dest_t* queue = name.isEmpty() ? nullptr : queues.add(name.constData(), nullptr);
    if (!queue) {
      cupsFreeOptions(count, options);
      continue;
    }
    cupsFreeOptions(queue->num_options, queue->options);
    queue->num_options = count;
    queue->options = options;
  }
}

// The user's default as the environment names it; none when it names none.
const char* environmentDefault() {
  if (const char* lpdest = std::getenv("LPDEST")) return lpdest;
  const char* printer = std::getenv("PRINTER");
  return printer && std::strcmp(printer, "lp") != 0 ? printer : nullptr;
}

// An options file opened for reading when it is a regular file; none otherwise. A FIFO would
// hold the read until someone wrote to it, and a link to a device such as /dev/zero would never
// end, so the file is opened without waiting and looked at before a line is read.
cups_file_t* openRegularFile(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat status {};
  cups_file_t* file = nullptr;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
    file = cupsFileOpenFd(fd, "r");
  if (!file) ::close(fd);
  return file;
}

// A destination's name as libcups compares them (ASCII letters without case), with its
// instance apart from it: "queue" and "queue/" are two.
QByteArray destinationKey(const char* name, const char* instance) {
  QByteArray key = QByteArray(name).toLower();
  if (instance) key += '/' + QByteArray(instance).toLower();
  return key;
}

// What one options file saves, as lp reads it for a destination: the options of the first
// Dest or Default line that names it (a later line for it changes nothing), by
// destinationKey(); and the names its Default lines give, in order.
struct OptionsFile {
  QHash<QByteArray, QByteArray> firstLines;
  QByteArrayList defaults;
};

// One options file's Dest and Default lines ("Dest queue[/instance] options"); each
// destination a line names is added to `names`.
OptionsFile readOptionsFile(const QByteArray& path, Dests& names) {
  OptionsFile saved;
  cups_file_t* file = openRegularFile(path);
  if (!file) return saved;
  char line[8192];
  char* rest = nullptr;
  int number = 0;
  while (cupsFileGetConf(file, line, sizeof line, &rest, &number)) {
    const bool isDefault = qstricmp(line, "default") == 0;
    // A keyword alone names nothing.
    if ((!isDefault && qstricmp(line, "dest") != 0) || !rest) continue;
    char* name = rest;
    char* instance = nullptr;
    while (*rest && !std::isspace(static_cast<unsigned char>(*rest)) && *rest != '/') ++rest;
    if (*rest == '/') {
      *rest++ = '\0';
      instance = rest;
      while (*rest && !std::isspace(static_cast<unsigned char>(*rest))) ++rest;
    }
    if (*rest) *rest++ = '\0';
    if (!names.add(name, instance)) break;
    const QByteArray key = destinationKey(name, instance);
    if (!saved.firstLines.contains(key)) saved.firstLines.insert(key, rest);
    if (isDefault)
      saved.defaults.append(instance ? QByteArray(name) + '/' + instance : QByteArray(name));
  }
  cupsFileClose(file);
  return saved;
}

QByteArray homeFolder() {
  if (const char* home = std::getenv("HOME")) return home;
  const passwd* user = ::getpwuid(::getuid());
  return user ? user->pw_dir : "";
}

// The options that make the label's page, which is the program's: its size, its sides, which
// pages print and how they lie on the medium, and how the document is read. The scheduler and
// its filters would take a saved one over the job's own (a saved PageSize over its media,
// Duplex over its sides) and misplace every label, so none goes with a job, in any case of
// letters. How the printer makes the pages (copies, priority, resolution, darkness, media type
// and source, a cutter) is what the user saved.
// The scheduler also gives a job its queue's default of each option the job does not name (a
// queue shared with documents, set to print two pages a sheet in landscape), and the filters
// (cups-filters' pdftopdf) lay the labels out by it. Where a queue has such a default, a job
// names `plain`: the value that prints the page as the queue does with no default of it. A
// driver takes a default PageSize or PageRegion over the job's media, so against one the job
// names its own size (DestinationTraits::kJobMedia, filled in with its media); its sides are
// what it names of them where the list gives them. Any other name without `plain` changes
// nothing of a job of one label a page (the layout of several pages a sheet, the scaling of
// pictures and text, the margins only a fit to the page uses).
struct PageOption {
  const char* name;
  const char* plain = nullptr;
};
constexpr PageOption kPage[] = {
    // Its size and sides.
    {"media"},
    {"media-col"},
    {"PageSize", DestinationTraits::kJobMedia},
    {"PageRegion", DestinationTraits::kJobMedia},
    {"sides"},
    {"Duplex"},
    {"even-duplex"},
    // Which pages print, and how they lie on the medium.
    {"page-ranges", "1-"},
    {"page-set", "all"},
    {"number-up", "1"},
    {"number-up-layout"},
    {"page-border", "none"},
    {"page-label", ""},
    {"booklet", "false"},
    {"fit-to-page", "false"},
    {"fitplot", "false"},
    {"fill", "false"},
    {"crop-to-fit"},
    {"print-scaling", "auto"},
    {"scaling"},
    {"natural-scaling"},
    {"ppi"},
    {"position", "center"},
    {"orientation-requested", "3"},
    {"landscape", "false"},
    {"mirror", "false"},
    {"MirrorPrint"},
    {"page-left"},
    {"page-right"},
    {"page-top"},
    {"page-bottom"},
    // How the document is read.
    {"raw"},
    {"document-format"}};

// Whether an option, in any case of letters, makes the page.
bool pageOption(const char* name) {
  for (const PageOption& page : kPage)
    if (qstricmp(name, page.name) == 0) return true;
  return false;
}

// What a job on a queue names of its page against the queue's own defaults (see kPage): none
// on a queue whose defaults are the plain values, so its jobs name nothing more.
PrinterOptions plainPage(const cups_dest_t& queue) {
  PrinterOptions named;
  for (const PageOption& page : kPage) {
    const char* value = cupsGetOption(page.name, queue.num_options, queue.options);
    if (page.plain && value && std::strcmp(value, page.plain) != 0)
      named.emplace_back(page.name, page.plain);
  }
  return named;
}

// A destination's options as libcups builds them for lp: its queue's defaults, then each
// file's first line for it, the user's over the system's, names compared without case (a
// saved "Copies" is the queue's "copies"). A queue's line is not its instances'. Of these, a
// job carries what a line saves, under the name and with the value they have here, but for
// the page's; libcups's encoding of the job then leaves out what lp's leaves out (the queue's
// description, should a file save it). Both freed with cupsFreeOptions.
int savedFor(const QByteArray& key, const cups_dest_t& queue, const OptionsFile& system,
             const OptionsFile& user, cups_option_t** options, PrinterOptions& job) {
  int count = 0;
  *options = nullptr;
  for (int i = 0; i < queue.num_options; ++i)
    count = cupsAddOption(queue.options[i].name, queue.options[i].value, count, options);
  int lineCount = 0;
  cups_option_t* lines = nullptr;
  for (const OptionsFile* file : {&system, &user}) {
    const auto line = file->firstLines.constFind(key);
    if (line == file->firstLines.constEnd()) continue;
    count = cupsParseOptions(line->constData(), count, options);
    lineCount = cupsParseOptions(line->constData(), lineCount, &lines);
  }
  for (int i = 0; i < count; ++i) {
    const cups_option_t& o = (*options)[i];
    if (cupsGetOption(o.name, lineCount, lines) && !pageOption(o.name))
      job.emplace_back(o.name, o.value);
  }
  cupsFreeOptions(lineCount, lines);
  return count;
}

// What a destination takes, from its options as lp has them: its printer type's colour bit,
// and its sides; and what a job on it names against its queue's defaults (`page`).
DestinationTraits traitsOf(int count, cups_option_t* options, PrinterOptions page) {
  DestinationTraits traits;
  traits.page = std::move(page);
  if (const char* type = cupsGetOption("printer-type", count, options))
    traits.color = (std::strtoul(type, nullptr, 10) & CUPS_PRINTER_COLOR) != 0;
  if (const char* sides = cupsGetOption("sides", count, options); sides && *sides)
    traits.sides = sides;
  return traits;
}

// A name as the list shows it; none where it is not UTF-8, as two such names would show as one
// and print with each other's options.
std::optional<QString> shownName(const char* name) {
  QStringDecoder utf8(QStringDecoder::Utf8,
                      QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString shown = utf8(QByteArrayView(name));
  if (utf8.hasError()) return std::nullopt;
  return shown;
}

}  // namespace

ipp_t* printersRequest() {
  // What libcups asks for lp: the queue's description, name and defaults.
  std::vector<const char*> wanted(std::begin(kDescription), std::end(kDescription));
  wanted.insert(wanted.end(), {"job-sheets-default", "printer-defaults", "printer-name"});
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(wanted.size()), nullptr, wanted.data());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

PrinterList destinationList(ipp_t* printers, bool& askScheduler) {
  Dests queues;
  readQueues(printers, queues);
  Dests saved;
  const char* root = std::getenv("CUPS_SERVERROOT");
  const OptionsFile system =
      readOptionsFile(QByteArray(root ? root : "/etc/cups") + "/lpoptions", saved);
  const OptionsFile user = readOptionsFile(homeFolder() + "/.cups/lpoptions", saved);

  PrinterList list;
  for (int q = 0; q < queues.count; ++q) {
    const cups_dest_t& queue = queues.dests[q];
    const std::optional<QString> queueName = shownName(queue.name);
    if (!queueName) continue;
    // The queue, then the instances saved of it, which libcups keeps right after it.
    std::vector<const char*> instances{nullptr};
    if (const cups_dest_t* base = cupsGetDest(queue.name, nullptr, saved.count, saved.dests)) {
      const QByteArray queueKey = destinationKey(queue.name, nullptr);
      for (const cups_dest_t* s = base + 1;
           s < saved.dests + saved.count && destinationKey(s->name, nullptr) == queueKey; ++s)
        instances.push_back(s->instance);
    }
    for (const char* instance : instances) {
      QString name = *queueName;
      if (instance) {
        const std::optional<QString> shown = shownName(instance);
        if (!shown) continue;
        name += u'/' + *shown;
      }
      cups_option_t* options = nullptr;
      PrinterOptions job;
      const int count =
          savedFor(destinationKey(queue.name, instance), queue, system, user, &options, job);
      list.names.append(name);
      list.traits[name] = traitsOf(count, options, plainPage(queue));
      if (!job.empty()) list.savedOptions[name] = std::move(job);
      cupsFreeOptions(count, options);
    }
  }
  askScheduler = false;
  if (const char* named = environmentDefault()) {
    list.defaultName = listedDestination(list, named);
    return list;
  }
  // lp takes the user's file's first Default line, else the system's; one whose queue is not
  // listed, where lp would refuse to print, is passed over.
  for (const QByteArrayList* defaults : {&user.defaults, &system.defaults}) {
    for (const QByteArray& name : *defaults) {
      list.defaultName = listedDestination(list, name.constData());
      if (list.defaultName) return list;
    }
  }
  askScheduler = true;
  return list;
}

std::optional<QString> listedDestination(const PrinterList& list, const char* name) {
  if (!shownName(name)) return std::nullopt;
  // As libcups compares names: ASCII letters without case, nothing else folded.
  const QByteArray wanted = QByteArray(name).toLower();
  const QByteArray queue = wanted.left(wanted.indexOf('/'));
  std::optional<QString> found;
  for (const QString& listed : list.names) {
    const QByteArray key = listed.toUtf8().toLower();
    if (key == wanted) return listed;
    if (!found && key == queue) found = listed;
  }
  return found;
}

}  // namespace scheduler
