// The destinations a scheduler's list of queues and the user's options files make, as lpstat
// lists them: the files in a folder of the test's own, named as libcups names them
// (CUPS_SERVERROOT, HOME).
#include "platform/destination_list.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <initializer_list>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The scheduler's answer to the list's request: each queue with its type and sides by default,
// one copy and priority 50 by default, in the order given.
ipp_t* resposta(std::initializer_list<std::pair<const char*, int>> filas) {
  ipp_t* r = ippNew();
  ippSetStatusCode(r, IPP_STATUS_OK);
  ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_CHARSET, "attributes-charset", nullptr, "utf-8");
  bool primeira = true;
  for (const auto& [nome, tipo] : filas) {
    if (!primeira) ippAddSeparator(r);
    primeira = false;
    ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, nome);
    ippAddInteger(r, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-type", tipo);
    ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "sides-default", nullptr,
                 "two-sided-long-edge");
    ippAddInteger(r, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "copies-default", 1);
    ippAddInteger(r, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "job-priority-default", 50);
  }
  return r;
}

// The options files and the user's default of one case, in place while it lives.
class Ambiente {
 public:
  Ambiente(const QByteArray& sistema, const QByteArray& usuario, const char* lpdest = nullptr,
           const char* printer = nullptr) {
    QDir(pasta_.path()).mkpath(QStringLiteral("home/.cups"));
    escreve(QStringLiteral("lpoptions"), sistema);
    escreve(QStringLiteral("home/.cups/lpoptions"), usuario);
    guarda("CUPS_SERVERROOT", pasta_.path().toLocal8Bit());
    guarda("HOME", pasta_.filePath(QStringLiteral("home")).toLocal8Bit());
    guarda("LPDEST", lpdest);
    guarda("PRINTER", printer);
  }
  ~Ambiente() {
    for (const auto& [nome, valor] : antes_) {
      if (valor) {
        setenv(nome, valor->constData(), 1);
      } else {
        unsetenv(nome);
      }
    }
  }
  Ambiente(const Ambiente&) = delete;
  Ambiente& operator=(const Ambiente&) = delete;

  // Where the user's options file is.
  QByteArray usuario() const {
    return QFile::encodeName(pasta_.filePath(QStringLiteral("home/.cups/lpoptions")));
  }

 private:
  void escreve(const QString& nome, const QByteArray& texto) {
    QFile f(pasta_.filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
  }
  void guarda(const char* nome, const char* valor) {
    const char* agora = std::getenv(nome);
    antes_.emplace_back(nome, agora ? std::optional<QByteArray>(agora) : std::nullopt);
    if (valor) {
      setenv(nome, valor, 1);
    } else {
      unsetenv(nome);
    }
  }
  void guarda(const char* nome, const QByteArray& valor) { guarda(nome, valor.constData()); }

  QTemporaryDir pasta_;
  std::vector<std::pair<const char*, std::optional<QByteArray>>> antes_;
};

PrinterList lista(bool& pergunta) {
  ipp_t* r = resposta({{"zebra", CUPS_PRINTER_COLOR}, {"Alfa", 0}, {"meio", 0}});
  PrinterList l = scheduler::destinationList(r, pergunta);
  ippDelete(r);
  return l;
}

// The saved options of a read as text, one "destination: option=value…" a destination, in the
// order of the list's map and of each destination's options.
std::vector<std::string> salvas(const PrinterList& l) {
  std::vector<std::string> linhas;
  for (const auto& [nome, opcoes] : l.savedOptions) {
    std::string linha = nome.toStdString() + ':';
    for (const auto& [opcao, valor] : opcoes)
      linha += ' ' + opcao.toStdString() + '=' + valor.toStdString();
    linhas.push_back(linha);
  }
  return linhas;
}

// Queues in name order (case aside), each followed by the instances saved of it; an entry
// whose queue is not listed is left out. Each takes what its own line saves, not its queue's:
// an instance that saves no sides prints on the queue's default sides, not on the sides its
// queue's line saves. A saved page size or sides goes with no job: the page is the program's.
TEST(ListaDeDestinos, FilasEInstanciasComoOLpstat) {
  const Ambiente ambiente("Dest meio media=A4 copies=3 sides=one-sided\n",
                          "Dest meio/grande copies=2\n"
                          "Dest MEIO/carta media=Letter\n"
                          "Dest sumida/x copies=3\n"
                          "Dest meio/lados sides=two-sided-long-edge\n"
                          "Dest zebra/simples sides=one-sided\n");
  bool pergunta = false;
  const PrinterList l = lista(pergunta);
  EXPECT_EQ(l.names, (QStringList{"Alfa", "meio", "meio/carta", "meio/grande", "meio/lados",
                                  "zebra", "zebra/simples"}));
  EXPECT_EQ(salvas(l), (std::vector<std::string>{"meio: copies=3", "meio/grande: copies=2"}));
  EXPECT_TRUE(l.traits.at("zebra").color);
  EXPECT_TRUE(l.traits.at("zebra/simples").color);
  EXPECT_FALSE(l.traits.at("meio").color);
  EXPECT_EQ(l.traits.at("zebra").sides, "two-sided-long-edge");
  EXPECT_EQ(l.traits.at("zebra/simples").sides, "one-sided");
  EXPECT_EQ(l.traits.at("meio").sides, "one-sided");
  EXPECT_EQ(l.traits.at("meio/grande").sides, "two-sided-long-edge");
  // Nobody named a default: the scheduler's decides.
  EXPECT_FALSE(l.defaultName);
  EXPECT_TRUE(pergunta);
}

// The saved options a job carries, as lp sends them: of each options file, the first Dest or
// Default line naming the destination (the queue without case; a line without instance names
// the queue alone, one with an instance that instance alone, without case), the user's
// file's over the system's, merged into the queue's defaults with option names without case.
// The queue's description ("printer-location", "marker-levels") is here, and libcups's encoding
// of the job leaves it out as it does lp's. What makes the page is left out. Each row's
// expectation is what lp sent (libcups 2.4.2) with the same files, read back from the
// scheduler's job attributes, but for the page's options.
TEST(ListaDeDestinos, OpcoesSalvasComoAsDoLp) {
  const char* const filas = "Alfa meio zebra";
  const struct {
    const char* caso;
    QByteArray sistema;
    QByteArray usuario;
    const char* lpdest;
    const char* printer;
    const char* nomes;                // as listed
    std::vector<std::string> salvas;  // "destination: option=value…", one a destination
    const char* padrao;               // empty for none
  } casos[] = {
      // `lpoptions -p Alfa -o copies=2; lpoptions -p Alfa/i -o job-priority=70`: lp on Alfa/i
      // sends both, though the queue's line saves the same copies.
      {"as lpoptions writes a queue and its instance",
       "",
       "Dest Alfa copies=2\nDest Alfa/i copies=2 job-priority=70\n",
       nullptr,
       "Alfa/i",
       "Alfa Alfa/i meio zebra",
       {"Alfa: copies=2", "Alfa/i: copies=2 job-priority=70"},
       "Alfa/i"},
      {"a queue chosen bare",
       "Dest meio copies=2 Darkness=25 media-type=labels printer-location=fundos "
       "marker-levels=40 print-quality=5\n",
       "",
       "meio",
       nullptr,
       filas,
       {"meio: copies=2 Darkness=25 marker-levels=40 media-type=labels print-quality=5 "
        "printer-location=fundos"},
       "meio"},
      {"two lines for an instance: the first",
       "",
       "Dest zebra/i copies=2\nDest zebra/i job-priority=70\n",
       nullptr,
       nullptr,
       "Alfa meio zebra zebra/i",
       {"zebra/i: copies=2"},
       ""},
      {"a Default line before a Dest line",
       "",
       "Default Alfa/i\nDest Alfa/i copies=2\n",
       nullptr,
       nullptr,
       "Alfa Alfa/i meio zebra",
       {},
       "Alfa/i"},
      {"an instance after its queue's line saves nothing",
       "",
       "Dest meio copies=3 number-up=4\ndefault meio/two\nDest meio copies=2\n",
       nullptr,
       nullptr,
       "Alfa meio meio/two zebra",
       {"meio: copies=3"},
       "meio/two"},
      {"the user's line over the system's, without case",
       "Dest meio/i copies=3 number-up=2\n",
       "Dest MEIO/I job-priority=60\n",
       nullptr,
       nullptr,
       "Alfa meio meio/i zebra",
       {"meio/i: copies=3 job-priority=60"},
       ""},
      {"the user's option over the system's",
       "Dest meio/i copies=3 number-up=2\n",
       "Dest meio/i copies=2\n",
       nullptr,
       nullptr,
       "Alfa meio meio/i zebra",
       {"meio/i: copies=2"},
       ""},
      // lp sends copies 3 and priority 70: the queue's own "copies" and "job-priority" take the
      // values; a name the queue has no default of keeps the case it was first saved with.
      {"option names without case",
       "Dest meio Copies=3 Job-Priority=70 Foo-Bar=1\n",
       "Dest meio COPIES=2 foo-bar=2\n",
       nullptr,
       nullptr,
       filas,
       {"meio: copies=2 Foo-Bar=2 job-priority=70"},
       ""},
      // The page's size, sides, scale, orientation and layout are the program's, in any case of
      // letters; how the printer makes it (resolution, darkness, media type) is what was saved.
      {"the page's options left out",
       "Dest zebra PageSize=w288h432 pageregion=w288h432 Media=A4 MEDIA-COL={media-size={}} "
       "Duplex=DuplexNoTumble Sides=two-sided-long-edge Number-Up=2 fit-to-page=true "
       "print-scaling=fill orientation-requested=4 page-left=18 Mirror=true page-ranges=1 "
       "printer-resolution=300dpi Darkness=20 MediaType=Thermal\n",
       "",
       nullptr,
       nullptr,
       filas,
       {"zebra: Darkness=20 MediaType=Thermal printer-resolution=300dpi"},
       ""},
      // A keyword with nothing after it names nothing; the lines after it still count.
      {"keywords alone among good lines",
       "Dest\nDest zebra copies=3\nDefault\n",
       "Default\n dest zebra/x job-priority=40\nDefault zebra/x\n",
       nullptr,
       nullptr,
       "Alfa meio zebra zebra/x",
       {"zebra: copies=3", "zebra/x: job-priority=40"},
       "zebra/x"},
      // Two names that are not UTF-8 would show as one: neither is listed, nor named the
      // default, where lp would print on the second with copies=3.
      {"instances whose names are not UTF-8",
       "",
       "Dest zebra/\xE9 copies=2\nDest zebra/\xE8 copies=3\nDefault meio\n",
       "zebra/\xE8",
       nullptr,
       filas,
       {},
       ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const Ambiente ambiente(caso.sistema, caso.usuario, caso.lpdest, caso.printer);
    bool pergunta = false;
    const PrinterList l = lista(pergunta);
    EXPECT_EQ(l.names.join(u' ').toStdString(), caso.nomes);
    EXPECT_EQ(salvas(l), caso.salvas);
    EXPECT_EQ(l.defaultName.value_or(QString()).toStdString(), caso.padrao);
  }
}

// The user's default as lp and lpstat -d take it: LPDEST, else PRINTER unless "lp" (an
// instance saved of a queue is itself the default; one saved nowhere names its queue), else
// the first Default line of the user's file, then of the system's; one not listed is none,
// a Default line not listed is passed over, and only where no Default line is listed does
// the scheduler's default decide. Keywords and names without case, as libcups reads them.
TEST(ListaDeDestinos, PadraoDoUsuario) {
  const struct {
    const char* caso;
    QByteArray sistema;
    QByteArray usuario;
    const char* lpdest;
    const char* printer;
    std::optional<QString> padrao;
    bool pergunta;  // the scheduler's default decides
  } casos[] = {
      {"the user's Default line, an instance", "Default zebra\n", "Default meio/grande\n", nullptr,
       nullptr, "meio/grande", false},
      {"the system's Default line", "Default zebra\n", "Dest meio/grande\n", nullptr, nullptr,
       "zebra", false},
      {"a Default line not listed", "", "Default sumida\n", nullptr, nullptr, std::nullopt, true},
      {"LPDEST over the Default line, an instance saved nowhere", "", "Default meio\n",
       "zebra/qualquer", nullptr, "zebra", false},
      // lpstat -d names the instance, and lp sends its options.
      {"PRINTER a saved instance", "", "Dest zebra/largo copies=2\n", nullptr, "zebra/largo",
       "zebra/largo", false},
      {"LPDEST a saved instance, without case", "Dest zebra/largo copies=2\n", "", "ZEBRA/Largo",
       nullptr, "zebra/largo", false},
      // lp takes a file's first Default line, the user's file before the system's.
      {"the first Default line", "Default Alfa\n", "Default zebra\nDefault meio\n", nullptr,
       nullptr, "zebra", false},
      {"a Default line not listed after one listed", "", "Default meio/grande\nDefault sumida\n",
       nullptr, nullptr, "meio/grande", false},
      {"a Default line not listed before one listed", "", "Default sumida\nDefault meio\n", nullptr,
       nullptr, "meio", false},
      {"the user's Default line not listed, the system's listed", "Default zebra\n",
       "Default sumida\n", nullptr, nullptr, "zebra", false},
      {"keywords without case", "DEFAULT zebra\n", "dEsT meio/grande copies=2\ndefault Alfa\n",
       nullptr, nullptr, "Alfa", false},
      {"a Dest keyword without case saves the instance LPDEST names", "",
       "DEST meio/grande copies=2\n", "meio/grande", nullptr, "meio/grande", false},
      {"LPDEST without case", "", "", "ALFA", nullptr, "Alfa", false},
      {"LPDEST not listed", "", "Default meio\n", "sumida", nullptr, std::nullopt, false},
      {"PRINTER", "", "Default meio\n", nullptr, "zebra", "zebra", false},
      {"PRINTER=lp names none", "", "Default meio\n", nullptr, "lp", "meio", false},
      // libcups folds ASCII letters alone: "ä" is not "Ä", and a long s ("ſ") is no "s".
      {"LPDEST an instance whose letter another's folds to", "",
       "Dest zebra/\xC3\x84 copies=3\nDest zebra/\xC3\xA4 copies=2\n", "zebra/\xC3\xA4", nullptr,
       QString::fromUtf8("zebra/\xC3\xA4"), false},
      {"LPDEST a letter that folds to an ASCII one", "", "Dest meio/s copies=2\n", "meio/\xC5\xBF",
       nullptr, "meio", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const Ambiente ambiente(caso.sistema, caso.usuario, caso.lpdest, caso.printer);
    bool pergunta = !caso.pergunta;
    const PrinterList l = lista(pergunta);
    EXPECT_EQ(l.defaultName, caso.padrao);
    EXPECT_EQ(pergunta, caso.pergunta);
  }
}

// Only regular options files are read: a FIFO or a link to a device in the user's file's
// place, which a reader would wait on or read for ever, is passed over, and the list comes at
// once with what the system's file says.
TEST(ListaDeDestinos, SoArquivosComunsSaoLidos) {
  const struct {
    const char* caso;
    std::function<int(const char*)> poe;  // puts it in the user's file's place
  } casos[] = {
      {"a FIFO", [](const char* p) { return ::mkfifo(p, 0600); }},
      {"a link to /dev/zero", [](const char* p) { return ::symlink("/dev/zero", p); }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const Ambiente ambiente("Default zebra\nDest meio/grande copies=2\n", "");
    ASSERT_TRUE(QFile::remove(QFile::decodeName(ambiente.usuario())));
    ASSERT_EQ(caso.poe(ambiente.usuario().constData()), 0);
    auto leitura = std::async(std::launch::async, [] {
      bool pergunta = true;
      PrinterList l = lista(pergunta);
      return std::make_pair(l, pergunta);
    });
    if (leitura.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      // A read that never ends cannot be stopped: it is left to the process's end.
      static auto* presas = new std::vector<decltype(leitura)>;
      presas->push_back(std::move(leitura));
      ADD_FAILURE() << "the list read is still reading the user's file";
      continue;
    }
    const auto [l, pergunta] = leitura.get();
    EXPECT_TRUE(l.names.contains(QStringLiteral("meio/grande")));
    EXPECT_EQ(l.defaultName, QStringLiteral("zebra"));
    EXPECT_FALSE(pergunta);
  }
}

// A queue whose name starts with a byte-order mark is another queue than the one without: it is
// listed with the mark, and each takes its own saved options.
TEST(ListaDeDestinos, UmaMarcaDeOrdemNoNomeEOutraFila) {
  const Ambiente ambiente("", "Dest meio copies=2\nDest \xEF\xBB\xBFmeio copies=3\n");
  ipp_t* r = resposta({{"meio", 0}, {"\xEF\xBB\xBFmeio", 0}});
  bool pergunta = false;
  const PrinterList l = scheduler::destinationList(r, pergunta);
  ippDelete(r);
  const QString marcada = QString(QChar(0xFEFF)) + QStringLiteral("meio");
  // In libcups's order.
  EXPECT_EQ(l.names, (QStringList{marcada, QStringLiteral("meio")}));
  EXPECT_EQ(salvas(l),
            (std::vector<std::string>{"meio: copies=2", marcada.toStdString() + ": copies=3"}));
}

}  // namespace
