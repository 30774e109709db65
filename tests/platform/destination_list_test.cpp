// The destinations a scheduler's list of queues and the user's options files make, as lpstat
// lists them: the files in a folder of the test's own, named as libcups names them
// (CUPS_SERVERROOT, HOME).
#include "platform/destination_list.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>

namespace {

// The scheduler's answer to the list's request: each queue with its type and sides by default,
// one copy by default, in the order given.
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

// Queues in name order (case aside), each followed by the instances saved of it; an instance
// starts with its queue's options as saved so far, and saves beyond the queue only what differs
// from the queue's entry, the scheduler's defaults included; an entry whose queue is not listed
// is left out.
TEST(ListaDeDestinos, FilasEInstanciasComoOLpstat) {
  const Ambiente ambiente("Dest meio media=A4 copies=3\n",
                          "Dest meio/grande copies=2\n"
                          "Dest MEIO/carta media=Letter\n"
                          "Dest sumida/x copies=3\n"
                          "Dest meio/lados sides=two-sided-long-edge\n"
                          "Dest zebra/simples sides=one-sided\n");
  bool pergunta = false;
  const PrinterList l = lista(pergunta);
  EXPECT_EQ(l.names, (QStringList{"Alfa", "meio", "meio/carta", "meio/grande", "meio/lados",
                                  "zebra", "zebra/simples"}));
  const std::map<QString, PrinterOptions> salvas{
      {"meio/carta", {{"media", "Letter"}}},
      {"meio/grande", {{"copies", "2"}}},
      {"meio/lados", {}},
      {"zebra/simples", {{"sides", "one-sided"}}},
  };
  EXPECT_EQ(l.savedOptions, salvas);
  EXPECT_TRUE(l.traits.at("zebra").color);
  EXPECT_TRUE(l.traits.at("zebra/simples").color);
  EXPECT_FALSE(l.traits.at("meio").color);
  EXPECT_EQ(l.traits.at("zebra").sides, "two-sided-long-edge");
  EXPECT_EQ(l.traits.at("zebra/simples").sides, "one-sided");
  // Nobody named a default: the scheduler's decides.
  EXPECT_FALSE(l.defaultName);
  EXPECT_TRUE(pergunta);
}

// The user's default: LPDEST, else PRINTER unless "lp" (an instance there names its queue),
// else the options files' last Default line; one not listed is none, and only a Default line
// not listed leaves it to the scheduler.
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
      {"LPDEST over the Default line, an instance of a queue", "", "Default meio\n",
       "zebra/qualquer", nullptr, "zebra", false},
      {"LPDEST without case", "", "", "ALFA", nullptr, "Alfa", false},
      {"LPDEST not listed", "", "Default meio\n", "sumida", nullptr, std::nullopt, false},
      {"PRINTER", "", "Default meio\n", nullptr, "zebra", "zebra", false},
      {"PRINTER=lp names none", "", "Default meio\n", nullptr, "lp", "meio", false},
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

}  // namespace
