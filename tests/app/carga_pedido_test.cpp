// Loading an order through the real window: which file is found, every message with its
// icon and title, the banner, the lists the loader leaves, and the settings file after a load.

#include "janela_teste.h"

#include "labels/module1.h"
#include "platform/forms.h"

#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Carga : public JanelaTeste {
 protected:
  void SetUp() override {
    JanelaTeste::SetUp();
    escreve_figuras();
  }
  // The order number as the settings file holds it, blanks and all.
  QString arquivo_salvo() const {
    for (const QString& linha : ini().split("\r\n")) {
      if (linha.startsWith("arquivo=")) return linha.mid(8);
    }
    return "<none>";
  }
};

// The times a file is opened, as the system reports them (inotify): every read of it opens it.
class AberturasDoArquivo {
 public:
  explicit AberturasDoArquivo(const QString& caminho)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    inotify_add_watch(fd_, QFile::encodeName(caminho).constData(), IN_OPEN);
  }
  ~AberturasDoArquivo() { close(fd_); }
  // The opens since the last call.
  int conta() {
    int aberturas = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t i = 0; i < n;) {
        const auto* evento = reinterpret_cast<const inotify_event*>(buffer + i);
        if (evento->mask & IN_OPEN) ++aberturas;
        i += static_cast<ssize_t>(sizeof(inotify_event) + evento->len);
      }
    }
    return aberturas;
  }

 private:
  int fd_;
};

const QStringList kFrente123 = {
    "LOJA TORNELZ 15",
    "3;AZUL;37;1;BOTA CANO CURTO;789123456789;1234567890;23;A;N;2;0",
    "5;AZUL;38;2;BOTA CANO CURTO;789123456790;1234567891;23;A;N;2;0",
};

TEST_F(Carga, ArquivoEscolhidoPeloNumeroEPeloTipo) {
  struct Caso {
    const char* nome;
    QStringList arquivos;
    QString numero;
    QString tipo;
    QString mensagem;  // empty: the order loads
    bool imprimir_visivel;
    QString salvo;  // the order number in the settings file afterwards
  } casos[] = {
      {"kind word in any case",
       {"123 CORRUGADO.txt", "123 frente.txt"},
       "123",
       "Oculta",
       "",
       true,
       "123"},
      {"no file of the kind",
       {"123 CORRUGADO.txt", "123 frente.txt"},
       "123",
       "Acessório",
       "O arquivo não foi localizado... ",
       false,
       "<none>"},
      {"no file of the number",
       {"123 frente.txt"},
       "456",
       "Tag",
       "O Pedido 456, não foi localizado em %1",
       false,
       "<none>"},
      {"number with blanks: saved as typed",
       {"1234 FRENTE.txt"},
       " 123 ",
       "Frente de Caixa",
       "",
       true,
       " 123 "},
      {"blank number: the first file of the kind",
       {"777 FRENTE.txt"},
       "",
       "Frente de Caixa",
       "",
       true,
       ""},
      // The number is plain text: wildcards and separators find nothing and leave no folder.
      {"wildcard",
       {"123 FRENTE.txt"},
       "1*3",
       "Frente de Caixa",
       "O Pedido 1*3, não foi localizado em %1",
       false,
       "<none>"},
      {"one-character wildcard",
       {"123 FRENTE.txt"},
       "12?",
       "Frente de Caixa",
       "O Pedido 12?, não foi localizado em %1",
       false,
       "<none>"},
      {"path outside",
       {"SUB/123 FRENTE.txt"},
       "SUB/123",
       "Frente de Caixa",
       "O Pedido SUB/123, não foi localizado em %1",
       false,
       "<none>"},
      {"hidden file",
       {".123 FRENTE.txt"},
       "123",
       "Frente de Caixa",
       "O Pedido 123, não foi localizado em %1",
       false,
       "<none>"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    limpa_pasta();
    escreve_figuras();
    for (const QString& a : caso.arquivos) {
      QDir().mkpath(QFileInfo(pasta_.file(a)).path());
      escreve_pedido(a, kFrente123);
    }
    abre();
    mensagens_.clear();
    carrega(caso.numero, caso.tipo);
    if (caso.mensagem.isEmpty()) {
      EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join("|").toStdString();
      EXPECT_EQ(c().cmb_referencia->currentText(), "1234567 | BOTA CANO CURTO | AZUL");
    } else {
      // Shown once: the pending move to the next field goes to the message box.
      ASSERT_EQ(mensagens_.messages().size(), 1u);
      EXPECT_EQ(mensagens_.messages()[0].text,
                caso.mensagem.contains("%1") ? caso.mensagem.arg(pasta_.path()) : caso.mensagem);
      EXPECT_EQ(mensagens_.messages()[0].icon, MsgIcon::None);
      EXPECT_EQ(mensagens_.messages()[0].title, kDefaultMessageTitle);
      EXPECT_TRUE(c().txtarquivo->hasFocus());
    }
    EXPECT_EQ(isShown(c().cmd_printacessorio), caso.imprimir_visivel);
    EXPECT_EQ(arquivo_salvo(), caso.salvo);
  }
}

TEST_F(Carga, ArquivoVazioOuQueSumiuMantemOPedidoAnterior) {
  escreve_pedido("5 FRENTE.txt", kFrente123);
  escreve_pedido("6 FRENTE.txt", {});
  abre();
  carrega("5");
  ASSERT_EQ(grade(), (QStringList{"37=3", "38=5"}));
  mensagens_.clear();
  carrega("6", "Oculta");
  ASSERT_EQ(mensagens_.messages().size(), 1u);
  EXPECT_EQ(mensagens_.messages()[0].text, "O arquivo está em branco!");
  EXPECT_EQ(mensagens_.messages()[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(mensagens_.messages()[0].title, "ATENÇÃO!!!");
  EXPECT_TRUE(isShown(c().cmd_printacessorio));
  EXPECT_FALSE(isShown(c().LBLTORNELZ));
  EXPECT_EQ(grade(), (QStringList{"37=3", "38=5"}));
  EXPECT_EQ(e().List1.size(), 2);
  EXPECT_EQ(arquivo_salvo(), "6");
}

TEST_F(Carga, BandeiraEListasDoPedido) {
  escreve_pedido("8 FRENTE.txt",
                 {"loja tornelz 15", "2;PRETO;40;1;TENIS;789;7654321000;23;B;N;;0", "QTDE;COR",
                  "   ", "4;PRETO;41;2;TENIS;789;7654321001;23;B;N;;0"});
  abre();
  carrega("8");
  EXPECT_EQ(c().LBLTORNELZ->text(), "MARBETA");
  EXPECT_TRUE(isShown(c().LBLTORNELZ));
  EXPECT_EQ(janela().bandeiraLoja(), "MARBETA");
  EXPECT_EQ(e().List1.size(), 2);
  EXPECT_EQ(e().lblpacknovo, "T");
  EXPECT_EQ(c().Frame1->title(), "Caixa / Oculta / Tag");
  EXPECT_EQ(grade(), (QStringList{"40=2", "41=4"}));
}

TEST_F(Carga, CaixasComESemAMarcaDeDepartamento) {
  escreve_pedido(
      "30 CORRUGADO.txt",
      {"LOJA TORNELZ",
       "QTDE;ITEM;MASTER;FORN;COR;DESC;EAN;G1;G2;T;SEM;DEST;VOL;SUF;CAMP;Departamento;INI",
       "12;1;111;FORN;AZUL;BOTA;7890;G1;G2;12;23;DEST;1/2;2;VERAO;FEM;05/01",
       "12;2;111;FORN;AZUL;BOTA;7890;G1;G2;12;23;DEST;2/2;2;VERAO;FEM;05/01"});
  escreve_pedido("31 CORRUGADO.txt", {"LOJA", "QTDE;ITEM;MASTER",
                                      "12;1;111;FORN;AZUL;BOTA;7890;P;G1;G2;12;23;DEST;1/2;x;x;x",
                                      "12;1;222;FORN;AZUL;SAPATO;7891;P;G1;G2;12;23;DEST;1/1"});
  abre();
  carrega("30", "Corrugado");
  EXPECT_TRUE(e().tem_departamento);
  EXPECT_EQ(e().lsteanpack, (QStringList{"111|7890|1/2", "111|7890|2/2"}));
  EXPECT_TRUE(isShown(c().Frame3));
  EXPECT_FALSE(isShown(c().Frame1));
  EXPECT_EQ(c().txtdepartamento->text(), "FEM");
  carrega("31", "Corrugado");
  EXPECT_FALSE(e().tem_departamento);
  EXPECT_EQ(e().lsteanpack, (QStringList{"111|7890|1/2", "222|7891|1/1"}));
  EXPECT_EQ(c().cmb_referencia1->count(), 2);
  EXPECT_EQ(c().txtvolume->text(), "1/2");
}

TEST_F(Carga, LinhasQueNaoSeLeemSaoNomeadasUmaVez) {
  escreve_pedido("40 CORRUGADO.txt",
                 {"LOJA", "cabecalho", "12;1;111;FORN;AZUL;BOTA;7890;P;G1;G2;12;23;DEST;1/2",
                  "12;1;111;FORN;AZUL",                                      // line 4: too short
                  "12;2;111;FORN;AZUL;BOTA;7890;P;G1;G2;12;23;DEST;dois/2",  // line 5: volume
                  "12;2;111;FORN;AZUL;BOTA;7890;P;G1;G2;12;23;DEST;2/2",
                  "12;3;111;FORN;AZUL;BOTA;78|90;P;G1;G2;12;23;DEST;3/3",   // line 7: pack code
                  "12;3;11|1;FORN;AZUL;BOTA;7890;P;G1;G2;12;23;DEST;3/3",   // line 8: master
                  "12;3;111;FORN;AZUL;BOTA;7890;P;G1;G2;12;23;DEST;3|3"});  // line 9: volume
  abre();
  carrega("40", "Corrugado");
  ASSERT_EQ(mensagens_.messages().size(), 1u);
  EXPECT_EQ(mensagens_.messages()[0].text,
            "Linhas do arquivo 40 CORRUGADO.txt que não foram lidas (faltam campos, o volume "
            "não é um número ou um campo da caixa tem \"|\"): 4, 5, 7, 8, 9");
  EXPECT_EQ(mensagens_.messages()[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(mensagens_.messages()[0].title, "ATENÇÃO!!!");
  // The rest of the order is all there.
  EXPECT_EQ(e().List1.size(), 2);
  EXPECT_EQ(e().lsteanpack.size(), 2);
  EXPECT_EQ(c().txtcodigo1->text(), "111");
}

TEST_F(Carga, ProdutoComBarraNaDescricaoMostraSeusProprioscampos) {
  escreve_pedido("50 FRENTE.txt", {"LOJA", "1;AZUL;37;1;BOTA A|B;789;1111111000;23;A;N;;0",
                                   "2;VERDE|ESCURO;38;1;BOTA;789;2222222000;24;B;N;;0"});
  abre();
  carrega("50");
  EXPECT_EQ(c().txtdescricao->text(), "BOTA A|B");
  escolhe(c().cmb_referencia, 1);
  EXPECT_EQ(c().txtcodigo->text(), "2222222");
  EXPECT_EQ(c().txtcor->text(), "VERDE|ESCURO");
  EXPECT_EQ(grade(), QStringList{"38=2"});
  escolhe(c().cmb_referencia, 0);
  EXPECT_EQ(c().txtcodigo->text(), "1111111");
  EXPECT_EQ(grade(), QStringList{"37=1"});
}

TEST_F(Carga, SairDoTipoRecarregaETrocaOsTotais) {
  escreve_pedido("60 ACESSORIO.txt",
                 {"LOJA", "10;PRETO;U;BOLSA;23;A;789111222333;4567890001;249,90;2;N;0"});
  escreve_pedido("60 FRENTE.txt", kFrente123);
  abre();
  carrega("60");
  foca(c().cmbtipo);
  c().cmbtipo->setCurrentText("Acessório");
  foca(c().cmd_sair);
  EXPECT_EQ(c().Frame1->title(), "Acessório");
  EXPECT_EQ(c().Label71->text(), "Total de Itens");
  EXPECT_FALSE(isShown(c().TXTOCULTAS));
  EXPECT_FALSE(isShown(c().Label72));
  EXPECT_EQ(c().TXTPARES->text(), "10");
  foca(c().cmbtipo);
  c().cmbtipo->setCurrentText("Oculta");
  foca(c().cmd_sair);
  EXPECT_EQ(c().Label71->text(), "Total de Pares");
  EXPECT_TRUE(isShown(c().TXTOCULTAS));
  EXPECT_EQ(c().TXTOCULTAS->text(), "16");
  // Leaving the kind list with a blank order number loads nothing.
  c().txtarquivo->setText("  ");
  mensagens_.clear();
  foca(c().cmbtipo);
  foca(c().cmd_sair);
  EXPECT_TRUE(mensagens_.messages().empty());
}

// A message service whose boxes take the focus away, as a real box may while it opens.
class MensagemQueMudaOFoco : public MessageService {
 public:
  explicit MensagemQueMudaOFoco(QWidget* destino) : destino_(destino) {}
  MsgResult show(const QString& text, MsgButtons, MsgIcon, const QString&) override {
    textos.append(text);
    destino_->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    return MsgResult::Ok;
  }
  QStringList textos;

 private:
  QWidget* destino_;
};

TEST_F(Carga, MensagemDuranteACargaNaoDisparaOutraCarga) {
  abre();
  MensagemQueMudaOFoco caixa(c().TXTOCULTAS);
  setMessageService(&caixa);
  carrega("404");
  EXPECT_EQ(caixa.textos, QStringList{"O Pedido 404, não foi localizado em " + pasta_.path()});
  setMessageService(&mensagens_);
}

TEST_F(Carga, ListaAbertaNaoRecarregaOProduto) {
  escreve_pedido("70 FRENTE.txt", kFrente123);
  abre();
  carrega("70");
  foca(c().cmb_referencia);
  c().txtnumero[0]->setText("9");
  c().cmb_referencia->showPopup();
  processa();
  c().cmb_referencia->hidePopup();
  processa();
  EXPECT_EQ(c().txtnumero[0]->text(), "9");
}

}  // namespace

namespace {

// Enter loads the order and leaving the box loads it again: the file is read once, and a
// later load reads it only when it changed (another size, modification or change time). What
// the operator sees comes from the file as it is: a rewrite of the same size whose
// modification time was put back (as "cp -p" or "touch -r" leave it) still has a new change
// time, which no program can set.
TEST_F(Carga, UmArquivoSemMudancaNaoELidoDeNovo) {
  escreve_pedido("5 FRENTE.txt", kFrente123);
  const QString caminho = pasta_.file("5 FRENTE.txt");
  const QByteArray nome = QFile::encodeName(caminho);
  AberturasDoArquivo aberturas(caminho);
  abre();
  enum class Hora { Adiante, Devolvida };
  const auto quantidades = [](char a, char b) {
    return QStringList{kFrente123.at(0), QString(kFrente123.at(1)).replace(0, 1, QChar(a)),
                       QString(kFrente123.at(2)).replace(0, 1, QChar(b))};
  };
  struct Passo {
    const char* nome;
    QStringList linhas;  // written over the file first
    Hora hora;           // the modification time then
    int leituras;
    QStringList grade;
  } passos[] = {
      {"Enter, then leaving the box", {}, Hora::Adiante, 1, {"37=3", "38=5"}},
      {"Enter again on the unchanged file", {}, Hora::Adiante, 0, {"37=3", "38=5"}},
      {"the same size, other quantities",
       quantidades('4', '6'),
       Hora::Adiante,
       1,
       {"37=4", "38=6"}},
      {"the same size, other quantities, the modification time put back",
       quantidades('7', '8'),
       Hora::Devolvida,
       1,
       {"37=7", "38=8"}},
  };
  struct stat antes {};
  for (const Passo& passo : passos) {
    SCOPED_TRACE(passo.nome);
    if (!passo.linhas.isEmpty()) {
      ASSERT_EQ(::stat(nome.constData(), &antes), 0);
      escreve_pedido("5 FRENTE.txt", passo.linhas);
      timespec horas[2] = {antes.st_atim, antes.st_mtim};
      if (passo.hora == Hora::Adiante) horas[1].tv_sec += 60;
      // Put back as it was; the change time moves on, to a later clock tick than the last
      // load saw (the kernel's file clock is coarse).
      struct stat depois {};
      do {
        ASSERT_EQ(::utimensat(AT_FDCWD, nome.constData(), horas, 0), 0);
        ASSERT_EQ(::stat(nome.constData(), &depois), 0);
      } while (depois.st_ctim.tv_sec == antes.st_ctim.tv_sec &&
               depois.st_ctim.tv_nsec / 1000000 == antes.st_ctim.tv_nsec / 1000000);
      ASSERT_EQ(depois.st_size, antes.st_size);
    }
    aberturas.conta();
    carrega("5");
    EXPECT_EQ(aberturas.conta(), passo.leituras);
    EXPECT_EQ(grade(), passo.grade);
    EXPECT_EQ(e().List1.size(), 2);
    EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
  }
}

}  // namespace
