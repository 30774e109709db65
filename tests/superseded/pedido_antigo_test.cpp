// The older order files on the real main window: the file name of each kind, the two loaders
// on small fixture orders (keys, kept lines, short lines, missing and empty files, names that
// would leave the program folder) and the merging of lines by item.

#include "janela_antiga_fixture.h"

#include "superseded/pedido_antigo.h"

#include "platform/files.h"

#include <QDir>

namespace {

const QString kAtencao = QStringLiteral("ATENÇÃO!!!");

class PedidoAntigo : public JanelaAntigaTeste {
 protected:
  QStringList produtos() const {
    QStringList itens;
    for (int i = 0; i < j_.cmb_referencia->count(); ++i)
      itens.append(j_.cmb_referencia->itemText(i));
    return itens;
  }
  void escolhe(const QString& numero, const QString& tipo) {
    j_.txtarquivo->setText(numero);
    j_.cmbtipo->setCurrentText(tipo);
  }
};

struct CasoNome {
  const char* numero;
  const char* tipo;
  const char* nome;  // nome_arquivo_pedido afterwards
  bool mensagem;     // "not found" shown
  const char* origem;
};

TEST_F(PedidoAntigo, NomeDoArquivoPorTipo) {
  for (const char* f : {"123a.txt", "123_AC.txt"}) pasta_.writeLines(f, {"T"});
  const CasoNome casos[] = {
      {"123", "Frente de Caixa", "123a.txt", false, "box front: suffix a.txt"},
      {" 123 ", "Oculta", "123a.txt", false, "hidden shares the file; number trimmed"},
      {"123", "Acessório", "123_AC.txt", false, "accessory: _AC.txt"},
      {"123", "Corrugado", "123b.txt", true, "carton: b.txt, missing here"},
      {"123", "Tag", "", false, "hang tags: no name, no message"},
      {"   ", "Frente de Caixa", "", false, "blank order number"},
      {"../123", "Frente de Caixa", "../123a.txt", true, "a separator never leaves the folder"},
      {"sub\\123", "Acessório", "sub\\123_AC.txt", true, "nor a backslash"},
  };
  // A file the separators would reach, were they followed.
  QDir(pasta_.path()).mkdir(QStringLiteral("sub"));
  pasta_.writeLines(QStringLiteral("sub/123_AC.txt"), {"1;x"});
  for (const CasoNome& c : casos) {
    SCOPED_TRACE(c.origem);
    esquece_mensagens();
    j_.nome_arquivo_pedido = QStringLiteral("antigo");
    escolhe(QString::fromUtf8(c.numero), QString::fromUtf8(c.tipo));
    verifica_arquivo(j_);
    EXPECT_EQ(j_.nome_arquivo_pedido, QString::fromUtf8(c.nome));
    if (c.mensagem) {
      ASSERT_EQ(registros().size(), 1u);
      EXPECT_EQ(registros()[0].text, QStringLiteral("O arquivo ") + QString::fromUtf8(c.nome) +
                                         QStringLiteral(", não foi localizado..."));
      EXPECT_EQ(registros()[0].title, kDefaultMessageTitle);
    } else {
      EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'|').toStdString();
    }
  }
}

TEST_F(PedidoAntigo, NomeAusenteLevaAoArquivoQueNaoExiste) {
  // Missing file: the name is kept, so the loader says the file does not exist; a blank name
  // and a name with a separator are not found either.
  QDir(pasta_.path()).mkdir(QStringLiteral("x"));
  pasta_.writeLines(QStringLiteral("x/9a.txt"), {QStringLiteral("1;a;b;c;d;e;f")});
  for (const QString& nome :
       {QStringLiteral("77a.txt"), QString(), QStringLiteral("x/9a.txt"), QStringLiteral("..")}) {
    SCOPED_TRACE(nome.toStdString());
    *j_.List1 = QStringList{QStringLiteral("anterior")};
    j_.cmb_referencia->clear();
    j_.cmb_referencia->addItem(QStringLiteral("anterior"));
    esquece_mensagens();
    j_.nome_arquivo_pedido = nome;
    carrega_pedido_frente(j_);
    carrega_pedido_acessorio(j_);
    ASSERT_EQ(registros().size(), 2u);
    for (const RecordedMessage& m : registros()) {
      EXPECT_EQ(m.text, QStringLiteral("O arquivo não existe!"));
      EXPECT_EQ(m.icon, MsgIcon::Exclamation);
      EXPECT_EQ(m.title, kAtencao);
    }
    EXPECT_EQ(*j_.List1, QStringList{QStringLiteral("anterior")});
    EXPECT_EQ(produtos(), QStringList{QStringLiteral("anterior")});
  }
}

TEST_F(PedidoAntigo, ArquivoVazioDeixaAsListas) {
  pasta_.writeBytes(QStringLiteral("5a.txt"), {});
  *j_.List1 = QStringList{QStringLiteral("anterior")};
  escolhe(QStringLiteral("5"), QStringLiteral("Frente de Caixa"));
  verifica_arquivo(j_);
  carrega_pedido_frente(j_);
  ASSERT_EQ(registros().size(), 1u);
  EXPECT_EQ(registros()[0].text, QStringLiteral("O arquivo está em branco!"));
  EXPECT_EQ(registros()[0].title, kAtencao);
  EXPECT_EQ(*j_.List1, QStringList{QStringLiteral("anterior")});
}

// Fields: 0 qty, 1 colour, 2, 3, 4 description, 5, 6 product code (box front).
const QStringList kFrente = {
    QStringLiteral("PEDIDO 123 TORNEL Z"),
    QStringLiteral("2;PRETO;x;x;SAPATO SOCIAL;x;1234567890;y"),
    QStringLiteral("3;PRETO;x;x;SAPATO SOCIAL;x;12345678AB;y"),  // same first 8: same product
    QStringLiteral("1;PRETO;x;x;SAPATO  SOCIAL;x;1234567890"),   // other blanks: other product
    QStringLiteral(""),
    QStringLiteral("A;PRETO;x;x;LETRA;x;0000000000"),
    QStringLiteral(" 4;PRETO;x;x;BRANCO;x;0000000000"),
    QStringLiteral(";PRETO;x;x;VAZIO;x;0000000000"),
    QStringLiteral("5;AZUL;curta"),  // too short: passed over and named
    QStringLiteral("6;AZUL;x;x;BOTA;x;7654321"),
};

TEST_F(PedidoAntigo, FrenteGuardaTodasAsLinhas) {
  pasta_.writeLines(QStringLiteral("123A.TXT"), kFrente);  // found without regard to case
  escolhe(QStringLiteral("123"), QStringLiteral("Frente de Caixa"));
  verifica_arquivo(j_);
  EXPECT_TRUE(mensagens().isEmpty());
  carrega_pedido_frente(j_);
  EXPECT_EQ(produtos(), (QStringList{QStringLiteral("SAPATO SOCIAL | PRETO | 12345678"),
                                     QStringLiteral("SAPATO  SOCIAL | PRETO | 12345678"),
                                     QStringLiteral("BOTA | AZUL | 7654321")}));
  EXPECT_EQ(*j_.List1, (QStringList{kFrente[1], kFrente[2], kFrente[3], kFrente[9]}));
  EXPECT_EQ(j_.cmb_referencia->currentIndex(), 0);
  ASSERT_EQ(registros().size(), 1u);
  EXPECT_EQ(registros()[0].text,
            QStringLiteral("Linhas do arquivo 123a.txt que não foram lidas (faltam campos): 9"));
}

TEST_F(PedidoAntigo, AcessorioGuardaAPrimeiraLinhaDeCadaProduto) {
  // Fields: 0 qty, 1 colour, 2, 3 description, 4 week, 5 band, 6 EAN, 7 code.
  const QStringList linhas = {
      QStringLiteral("PEDIDO"),
      QStringLiteral("2;PRETO;x;BOLSA;12;A;789123456789;ABC1234"),
      QStringLiteral("7;PRETO;x;BOLSA;12;A;789123456789;ABC1234;59,90"),
      QStringLiteral("1;CARAMELO;x;CINTO;13;B;;CIN0001XYZ"),
      QStringLiteral("1;CARAMELO;x;CINTO;13;B;"),  // 7 fields: passed over
  };
  pasta_.writeLines(QStringLiteral("88_AC.txt"), linhas);
  escolhe(QStringLiteral("88"), QStringLiteral("Acessório"));
  verifica_arquivo(j_);
  carrega_pedido_acessorio(j_);
  EXPECT_EQ(produtos(), (QStringList{QStringLiteral("BOLSA | PRETO | ABC1234"),
                                     QStringLiteral("CINTO | CARAMELO | CIN0001XYZ")}));
  EXPECT_EQ(*j_.List1, (QStringList{linhas[1], linhas[3]}));
  EXPECT_EQ(j_.cmb_referencia->currentIndex(), 0);
  EXPECT_EQ(mensagens(),
            QStringList{QStringLiteral(
                "Linhas do arquivo 88_AC.txt que não foram lidas (faltam campos): 5")});
}

TEST_F(PedidoAntigo, ArquivoSemLinhasDeDadosEsvaziaAsListas) {
  pasta_.writeLines(QStringLiteral("4a.txt"), {QStringLiteral("TITULO"), QStringLiteral("")});
  *j_.List1 = QStringList{QStringLiteral("anterior")};
  j_.cmb_referencia->addItem(QStringLiteral("anterior"));
  escolhe(QStringLiteral("4"), QStringLiteral("Oculta"));
  verifica_arquivo(j_);
  carrega_pedido_frente(j_);
  EXPECT_TRUE(j_.List1->isEmpty());
  EXPECT_EQ(j_.cmb_referencia->count(), 0);
  EXPECT_EQ(j_.cmb_referencia->currentIndex(), -1);
  EXPECT_TRUE(mensagens().isEmpty());
}

struct CasoAgrupa {
  QStringList arquivo;
  QStringList antes;  // the working list before the call
  const char* percentual;
  QStringList depois;
  const char* origem;
};

TEST_F(PedidoAntigo, AgrupaItensPelosUltimosSeteCaracteres) {
  const CasoAgrupa casos[] = {
      {{"4;x;ABCDEFG", "6;y;ABCDEFG"}, {}, "", {"10;ABCDEFG"}, "4 + 6"},
      {{"4;x;ABCDEFG", "6;y;ABCDEFG"}, {}, " 50 ", {"15;ABCDEFG"}, "50 per cent more"},
      {{"4;x;ABCDEFG", "3;y;ABCDEFG"}, {}, "50", {"10,5;ABCDEFG"}, "a fraction, decimal comma"},
      {{"4;x;ABCDEFG"}, {}, "", {"4;x;ABCDEFG"}, "one line: nothing changes"},
      {{"TITULO", "4;x;ABCDEFG"}, {}, "", {"4;x;ABCDEFG"}, "titles are not read"},
      {{"1;a;KEY0001", "2;b;KEY0002", "3;c;KEY0001", "0;d;KEY0003", "0;e;KEY0003", "9;f;KEY0004"},
       {},
       "",
       {"0;d;KEY0003", "0;e;KEY0003", "4;KEY0001", "2;KEY0002", "9;KEY0004"},
       "groups in first-line order after the lines that stay; a zero group stays line for line"},
      {{"4;x;ABCDEFG"}, {"6;antes;ABCDEFG"}, "", {"10;ABCDEFG"}, "the list is not emptied first"},
      {{"4;x;ABCDEFG", "5 sem ponto e virgula", "7x;y;ABCDEFG", "2;z;ABCDEFG"},
       {},
       "",
       {"5 sem ponto e virgula", "7x;y;ABCDEFG", "6;ABCDEFG"},
       "lines without a whole quantity stay where they are"},
      {{"4;x;AB", "6;y;AB"},
       {},
       "",
       {"4;4;x;AB", "6;6;y;AB"},
       "short lines: the whole line is the key"},
  };
  for (const CasoAgrupa& c : casos) {
    SCOPED_TRACE(c.origem);
    esquece_mensagens();
    pasta_.writeLines(QStringLiteral("1a.txt"), c.arquivo);
    j_.nome_arquivo_pedido = QStringLiteral("1a.txt");
    QStringList lista = c.antes;
    agrupa_itens(j_, lista, QString::fromLatin1(c.percentual));
    EXPECT_EQ(lista, c.depois);
    EXPECT_TRUE(mensagens().isEmpty());
  }
}

TEST_F(PedidoAntigo, AgrupaItensSemArquivoOuComPercentualInvalido) {
  j_.nome_arquivo_pedido = QStringLiteral("2a.txt");
  QStringList lista{QStringLiteral("1;a;ABCDEFG")};
  agrupa_itens(j_, lista, QString());
  EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Arquivo: ") +
                                     files::join(pasta_.path(), QStringLiteral("2a.txt")) +
                                     QStringLiteral(", não foi localizado")});

  esquece_mensagens();
  pasta_.writeLines(QStringLiteral("2a.txt"),
                    {QStringLiteral("4;x;ABCDEFG"), QStringLiteral("6;x;ABCDEFG")});
  agrupa_itens(j_, lista, QStringLiteral("dez"));
  EXPECT_EQ(mensagens(), QStringList{QStringLiteral("O percentual dez não é um número.")});
  EXPECT_EQ(lista, QStringList{QStringLiteral("1;a;ABCDEFG")});
}

}  // namespace
