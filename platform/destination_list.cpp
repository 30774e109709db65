#include "destination_list.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>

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

  // The destination named, added where it is not there yet (an instance with its queue's
  // options as they stand).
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

// Whether an attribute is a default a queue's destination carries as an option, under its name
// without "-default" (where `end` is found).
bool defaultOption(ipp_attribute_t* attribute, const char*& end) {
  const char* name = ippGetName(attribute);
  switch (ippGetValueTag(attribute)) {
    case IPP_TAG_BOOLEAN:
    case IPP_TAG_ENUM:
    case IPP_TAG_INTEGER:
    case IPP_TAG_KEYWORD:
    case IPP_TAG_NAME:
    case IPP_TAG_RANGE:
      break;
    default:
      return false;
  }
  end = std::strstr(name, "-default");
  return end && std::strncmp(name, "notify-", 7) && std::strncmp(name, "print-quality-", 14);
}

// The queues of a CUPS-Get-Printers answer, each with its type and defaults as options.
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
      const char* attr = ippGetName(attribute);
      const char* end = nullptr;
      if (!std::strcmp(attr, "printer-name") && ippGetValueTag(attribute) == IPP_TAG_NAME) {
        name = ippGetString(attribute, 0, nullptr);
      } else if (!std::strcmp(attr, "printer-type")) {
        count = cupsAddOption(attr, optionValue(attribute).constData(), count, &options);
      } else if (defaultOption(attribute, end)) {
        const QByteArray option(attr, end - attr);
        count =
            cupsAddOption(option.constData(), optionValue(attribute).constData(), count, &options);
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

// One options file's Dest and Default lines ("Dest queue[/instance] options"), added to what
// the earlier ones saved. Returns the names its Default lines give, in order.
QByteArrayList readOptionsFile(const QByteArray& path, Dests& saved) {
  QByteArrayList defaults;
  cups_file_t* file = openRegularFile(path);
  if (!file) return defaults;
  char line[8192];
  char* rest = nullptr;
  int number = 0;
  while (cupsFileGetConf(file, line, sizeof line, &rest, &number)) {
    const bool isDefault = qstricmp(line, "default") == 0;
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
    cups_dest_t* dest = saved.add(name, instance);
    if (!dest) break;
    dest->num_options = cupsParseOptions(rest, dest->num_options, &dest->options);
    if (isDefault) defaults.append(instance ? QByteArray(name) + '/' + instance : QByteArray(name));
  }
  cupsFileClose(file);
  return defaults;
}

QByteArray homeFolder() {
  if (const char* home = std::getenv("HOME")) return home;
  const passwd* user = ::getpwuid(::getuid());
  return user ? user->pw_dir : "";
}

// A saved destination's options as libcups lists them: its own, and its queue's where it saves
// none. Freed with cupsFreeOptions.
cups_dest_t withQueueOptions(const cups_dest_t& saved, const cups_dest_t& queue) {
  cups_dest_t entry = saved;
  entry.num_options = 0;
  entry.options = nullptr;
  for (int i = 0; i < saved.num_options; ++i) {
    entry.num_options = cupsAddOption(saved.options[i].name, saved.options[i].value,
                                      entry.num_options, &entry.options);
  }
  for (int i = 0; i < queue.num_options; ++i) {
    const cups_option_t& o = queue.options[i];
    if (!cupsGetOption(o.name, entry.num_options, entry.options))
      entry.num_options = cupsAddOption(o.name, o.value, entry.num_options, &entry.options);
  }
  return entry;
}

// The options an instance sets that its queue's entry does not. The queue's state and
// description, should a file save them, are none of them.
PrinterOptions savedBeyond(const cups_dest_t& own, const cups_dest_t& base) {
  PrinterOptions options;
  for (int i = 0; i < own.num_options; ++i) {
    const cups_option_t& o = own.options[i];
    if (!std::strncmp(o.name, "printer-", 8) || !std::strncmp(o.name, "marker-", 7)) continue;
    const char* queueValue = cupsGetOption(o.name, base.num_options, base.options);
    if (queueValue && !std::strcmp(queueValue, o.value)) continue;
    options.emplace_back(o.name, o.value);
  }
  return options;
}

// What a destination takes: its printer type's colour bit, and its sides (the queue's default,
// or the instance's own).
DestinationTraits traitsOf(const cups_dest_t& dest) {
  DestinationTraits traits;
  if (const char* type = cupsGetOption("printer-type", dest.num_options, dest.options))
    traits.color = (std::strtoul(type, nullptr, 10) & CUPS_PRINTER_COLOR) != 0;
  if (const char* sides = cupsGetOption("sides", dest.num_options, dest.options); sides && *sides)
    traits.sides = sides;
  return traits;
}

}  // namespace

ipp_t* printersRequest() {
  static const char* const wanted[] = {"printer-name", "printer-type", "printer-defaults"};
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                std::size(wanted), nullptr, wanted);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

PrinterList destinationList(ipp_t* printers, bool& askScheduler) {
  Dests queues;
  readQueues(printers, queues);
  Dests saved;
  const char* root = std::getenv("CUPS_SERVERROOT");
  const QByteArrayList systemDefaults =
      readOptionsFile(QByteArray(root ? root : "/etc/cups") + "/lpoptions", saved);
  const QByteArrayList userDefaults = readOptionsFile(homeFolder() + "/.cups/lpoptions", saved);

  PrinterList list;
  for (int q = 0; q < queues.count; ++q) {
    const cups_dest_t& queue = queues.dests[q];
    const QString queueName = QString::fromLocal8Bit(queue.name);
    const cups_dest_t* base = cupsGetDest(queue.name, nullptr, saved.count, saved.dests);
    if (!base) {
      list.names.append(queueName);
      list.traits[queueName] = traitsOf(queue);
      continue;
    }
    const cups_dest_t baseEntry = withQueueOptions(*base, queue);
    for (const cups_dest_t* s = base;
         s < saved.dests + saved.count && !qstricmp(s->name, queue.name); ++s) {
      const cups_dest_t entry = withQueueOptions(*s, queue);
      QString name = queueName;
      if (s->instance) name += u'/' + QString::fromLocal8Bit(s->instance);
      list.names.append(name);
      list.traits[name] = traitsOf(entry);
      if (s->instance) list.savedOptions[name] = savedBeyond(entry, baseEntry);
      cupsFreeOptions(entry.num_options, entry.options);
    }
    cupsFreeOptions(baseEntry.num_options, baseEntry.options);
  }
  askScheduler = false;
  if (const char* named = environmentDefault()) {
    list.defaultName = listedDestination(list, named);
    return list;
  }
  // lp takes the user's file's first Default line, else the system's; one whose queue is not
  // listed, where lp would refuse to print, is passed over.
  for (const QByteArrayList* defaults : {&userDefaults, &systemDefaults}) {
    for (const QByteArray& name : *defaults) {
      list.defaultName = listedDestination(list, name.constData());
      if (list.defaultName) return list;
    }
  }
  askScheduler = true;
  return list;
}

std::optional<QString> listedDestination(const PrinterList& list, const char* name) {
  const QString wanted = QString::fromLocal8Bit(name);
  const QString queue = wanted.section(u'/', 0, 0);
  std::optional<QString> found;
  for (const QString& listed : list.names) {
    if (listed.compare(wanted, Qt::CaseInsensitive) == 0) return listed;
    if (!found && listed.compare(queue, Qt::CaseInsensitive) == 0) found = listed;
  }
  return found;
}

}  // namespace scheduler
