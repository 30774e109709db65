// The product panel and its size grid, and the accessory panel, as the operator sees them
// after a load or a product choice.

#include "janela_teste.h"

#include "platform/forms.h"

#include <QFile>

namespace {

// Each product-panel case starts with the six pictures in the folder.
class Painel : public JanelaTeste {
 protected:
  void SetUp() override {
    JanelaTeste::SetUp();
    escreve_figuras();
  }
};

// A 12-field box-front line of product 1234567 "BOTA" in "AZUL".
QString linha12(const QString& qte, const QString& tamanho, const QString& cor = "AZUL") {
  // Quantity, colour and size come first; the seventh field, 1234567890, is what the panel shows
  // as code 1234567.
  return qte + ";" + cor + ";" + tamanho + ";1;BOTA;789123456789;1234567890;23;A;N;2;0";
}

// Sixteen sizes meet a 14-cell grid. Sizes 30 to 43 fill the cells, and the two left over raise a
// single warning. The totals count only what was placed: 14 pairs, and 28 in TXTOCULTAS, which in
// every case here is twice the pairs.
TEST_F(Painel, GradeCheiaAvisaUmaVezPorPreenchimento) {
  QStringList linhas{"LOJA"};
  for (int i = 0; i < 16; ++i) linhas << linha12("1", QString::number(30 + i));
  escreve_pedido("1 FRENTE.txt", linhas);
  abre();
  carrega("1");
  EXPECT_EQ(grade().size(), 14);
  EXPECT_EQ(grade().first(), "30=1");
  EXPECT_EQ(grade().last(), "43=1");
  const QString aviso =
      "Erro ao Preencher Dados.. Contate a Bravona e comunique o Erro no Pedido 1";
  // One message for the two lines too many.
  ASSERT_EQ(mensagens_.messages().size(), 1u);
  EXPECT_EQ(mensagens_.messages()[0].text, aviso);
  EXPECT_EQ(mensagens_.messages()[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(c().TXTPARES->text(), "14");
  EXPECT_EQ(c().TXTOCULTAS->text(), "28");
}

// The amount in txtlote is added to each quantity only while the header frame is shown. For
// example, 3+2=5 and 5+2=7 give 12 pairs and 24 hidden; with the frame hidden, the same lines give
// 8 and 16.
TEST_F(Painel, QuantidadesETotais) {
  struct Caso {
    const char* nome;
    QStringList linhas;
    bool cabecalho;  // header box shown
    QString adicionar;
    QStringList grade;
    QString pares, ocultas;
  } casos[] = {
      {"header amount added",
       {linha12("3", "37"), linha12("5", "38")},
       true,
       "2",
       {"37=5", "38=7"},
       "12",
       "24"},
      {"header hidden",
       {linha12("3", "37"), linha12("5", "38")},
       false,
       "2",
       {"37=3", "38=5"},
       "8",
       "16"},
      {"leading zeros and zero",
       {linha12("007", "37"), linha12("0", "38")},
       false,
       "",
       {"37=7", "38=0"},
       "7",
       "14"},
      // a blank size leaves its cell free: the next line takes the same cell
      {"blank size", {linha12("3", " "), linha12("5", "38")}, false, "", {"38=5"}, "5", "10"},
      // quantities beyond 16 bits are shown and summed without overflow
      {"large quantities",
       {linha12("40000", "37"), linha12("32767", "38")},
       true,
       "32767",
       {"37=72767", "38=65534"},
       "138301",
       "276602"},
      {"lines of 9 and 16 fields are passed over",
       {linha12("3", "37"), "1;AZUL;39;1;BOTA;789;1234567890;23;A",
        linha12("1", "40") + ";x;x;x;x"},
       false,
       "",
       {"37=3"},
       "3",
       "6"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    limpa_pasta();
    escreve_figuras();
    // Every order file opens with a header line ahead of its product lines.
    escreve_pedido("2 FRENTE.txt", QStringList{"LOJA"} + caso.linhas);
    abre();
    // The frame's visibility is set after abre and before the load, which is when it is read.
    c().Frame2->setVisible(caso.cabecalho);
    c().txtlote->setText(caso.adicionar);
    carrega("2");
    // In "large quantities", 40000+32767 gives 72767 and 32767+32767 gives 65534: 138301 pairs and
    // 276602 hidden, with no wrap at 16 bits.
    EXPECT_EQ(grade(), caso.grade);
    EXPECT_EQ(c().TXTPARES->text(), caso.pares);
    EXPECT_EQ(c().TXTOCULTAS->text(), caso.ocultas);
    // After each load, the first cell is editable.
    EXPECT_FALSE(c().txtnumero[0]->isReadOnly());
  }
}

// An amount above 32767 is refused whole: the quantities stay as in the order, and one warning
// names the value.
TEST_F(Painel, AdicionarQueNaoCabeEm16BitsNaoSomaNada) {
  escreve_pedido("2 FRENTE.txt", {"LOJA", linha12("3", "37")});
  // Lote in the settings file is the amount that reaches the window when it opens.
  pasta_.writeLines("Bravona.ini", {"[Config]", "Lote=70000"});
  abre();
  c().Frame2->show();
  carrega("2");
  EXPECT_EQ(grade(), QStringList{"37=3"});
  ASSERT_EQ(mensagens_.messages().size(), 1u);
  EXPECT_EQ(mensagens_.messages()[0].text,
            "O valor de Adicionar (70000) não é um número inteiro até 32767: nada foi adicionado "
            "às quantidades.");
  EXPECT_EQ(mensagens_.messages()[0].icon, MsgIcon::Exclamation);
}

// The field count decides where price, week, flag and promotion sit. With 10 fields the last one
// joins the week as "23/2"; with 12 a blank eleventh leaves "23"; from 13 the eighth field is the
// price; 14 and 15 add subsegment and complement. In the last case " 23" keeps its space while " 2
// " loses its own, giving " 23/2".
TEST_F(Painel, CamposPorQuantidadeDeCampos) {
  struct Caso {
    QString linha;
    QString preco, semana, faixa, promocao, subsegmento, complemento;
  } casos[] = {
      {"1;AZUL;37;x;BOTA;789;1234567890;23;A;2", "", "23/2", "A", "2", "", ""},    // 10
      {"1;AZUL;37;x;BOTA;789;1234567890;23;A;N;2", "", "23/2", "A", "N", "", ""},  // 11
      {"1;AZUL;37;x;BOTA;789;1234567890;23;A;N; ;0", "", "23", "A", "N", "", ""},  // 12
      {"1;AZUL;37;x;BOTA;789;1234567890;99,90;23;A;2;S;0", "99,90", "23/2", "A", "S", "",
       ""},  // 13
      {"1;AZUL;37;x;BOTA;789;1234567890;99,90;23;A;2;S;0;FEM", "99,90", "23/2", "A", "S", "FEM",
       ""},
      {"1;AZUL;37;x;BOTA;789;1234567890;99,90; 23;A; 2 ;S;0;FEM;SALTO", "99,90", " 23/2", "A", "S",
       "FEM", "SALTO"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.linha.toStdString());
    limpa_pasta();
    escreve_figuras();
    escreve_pedido("3 FRENTE.txt", {"LOJA", caso.linha});
    abre();
    carrega("3");
    EXPECT_EQ(c().txtcodigo->text(), "1234567");
    EXPECT_EQ(c().txtcor->text(), "AZUL");
    EXPECT_EQ(c().txtdescricao->text(), "BOTA");
    EXPECT_EQ(c().txtpreco->text(), caso.preco);
    EXPECT_EQ(c().txtsemana->text(), caso.semana);
    EXPECT_EQ(c().txtbandeira->text(), caso.faixa);
    // The load blanks the promotion once the panel is filled; a product choice keeps it.
    EXPECT_EQ(c().txtpromocao->text(), "");
    // Choosing the product the load already shows is what fills the promotion.
    escolhe(c().cmb_referencia, 0);
    EXPECT_EQ(c().txtpromocao->text(), caso.promocao);
    EXPECT_EQ(c().txtsubsegmento->text(), caso.subsegmento);
    EXPECT_EQ(c().txtcomplemento->text(), caso.complemento);
  }
}

// Leaving an edited cell recomputes both totals from the cells and overwrites what was typed into
// TXTOCULTAS: 6+2 gives 8 and 16, not 99.
TEST_F(Painel, EditarUmaQuantidadeRefazOsTotais) {
  escreve_pedido("4 FRENTE.txt", {"LOJA", linha12("4", "37"), linha12("2", "38")});
  abre();
  carrega("4");
  foca(c().txtnumero[0]);
  EXPECT_EQ(c().txtnumero[0]->palette().color(QPalette::Base), kAmareloFoco);
  EXPECT_EQ(c().txtnumero[0]->selectedText(), "4");
  digita(c().txtnumero[0], "6");
  // This is set by hand so the check below shows the refocus replaced it.
  c().TXTOCULTAS->setText("99");
  foca(c().txtnumero[1]);
  EXPECT_EQ(c().txtnumero[0]->palette().color(QPalette::Base), kBranco);
  EXPECT_EQ(c().TXTPARES->text(), "8");
  EXPECT_EQ(c().TXTOCULTAS->text(), "16");
  // An emptied box stays shown and no longer counts.
  c().txtnumero[1]->clear();
  foca(c().cmd_sair);
  // The emptied cell stays in the grid with no quantity and drops out of the sum.
  EXPECT_EQ(grade(), (QStringList{"37=6", "38="}));
  EXPECT_EQ(c().TXTPARES->text(), "6");
  // Choosing the product again brings the order's quantities back.
  escolhe(c().cmb_referencia, 0);
  EXPECT_EQ(grade(), (QStringList{"37=4", "38=2"}));
}

// The picture is looked up in imagens by product code, whatever its letter case. A removed
// picture, or a code that points outside the folder, leaves the product with none.
TEST_F(Painel, FotoDoProduto) {
  escreve_pedido("5 FRENTE.txt",
                 {"LOJA", linha12("1", "37"), "1;AZUL;37;1;SAPATO;789;7654321000;23;A;N;2;0",
                  "1;AZUL;37;1;TENIS;789;../x/00;23;A;N;2;0"});
  escreve_figura("imagens/1234567.JPG");  // another letter case
  escreve_figura("imagens/7654321.jpg");
  // This product's picture is removed right after it is written, so no file for it is on disk.
  QFile::remove(pasta_.file("imagens/7654321.jpg"));
  escreve_figura("x/00.jpg");  // outside imagens
  abre();
  carrega("5");
  EXPECT_TRUE(e().tem_foto_produto);
  EXPECT_FALSE(c().pctimage->pixmap().isNull());
  escolhe(c().cmb_referencia, 1);
  EXPECT_FALSE(e().tem_foto_produto);
  EXPECT_TRUE(c().pctimage->pixmap().isNull());
  escolhe(c().cmb_referencia, 2);
  EXPECT_EQ(c().txtcodigo->text(), "../x/00");
  EXPECT_FALSE(e().tem_foto_produto);
}

// TXTPARES shows 5, the first line's quantity, with the amount 3 not added; it stays editable
// while the grid stays empty.
TEST_F(Painel, Acessorios) {
  escreve_pedido("6 ACESSORIO.txt",
                 {"LOJA", "5;PRETO;U;BOLSA;23;A;789111222333;4567890001;249,90;2;S;0",
                  "7;PRETO;U;BOLSA;23;A;789111222444;4567890001;249,90;2;S;0",
                  "9;NUDE;U;CINTO;24;B;789111222555;4567891001",
                  "4;AZUL;U;CARTEIRA;25;C;789;4567892001;9,90; ;N;0;x;y"});
  abre();
  c().Frame2->show();
  c().txtlote->setText("3");
  carrega("6", "Acessório");
  EXPECT_EQ(c().TXTPARES->text(), "5");
  EXPECT_EQ(e().lblbarra, "789111222333");
  EXPECT_EQ(c().txtsemana->text(), "23/2");
  EXPECT_EQ(c().txtpreco->text(), "249,90");
  EXPECT_FALSE(c().TXTPARES->isReadOnly());
  EXPECT_TRUE(grade().isEmpty());
  // The second product's line has 8 fields: code, week and bar code fill, while price and
  // promotion are blanked and the week gets no suffix.
  escolhe(c().cmb_referencia, 1);
  EXPECT_EQ(c().txtcodigo->text(), "4567891");
  EXPECT_EQ(c().txtpreco->text(), "");
  EXPECT_EQ(c().txtpromocao->text(), "");
  EXPECT_EQ(c().txtsemana->text(), "24");
  EXPECT_EQ(e().lblbarra, "789111222555");
  // A product whose only lines have 14 fields fills nothing but blanks its quantity.
  escolhe(c().cmb_referencia, 2);
  // The code is still the previous product's, since nothing was filled.
  EXPECT_EQ(c().txtcodigo->text(), "4567891");
  EXPECT_EQ(c().TXTPARES->text(), "");
}

// Fifteen sized lines of one accessory. The sizes go into cells that stay hidden, the fourteenth
// cell's caption is the fourteenth size, 23, and the line left over raises the fill warning.
TEST_F(Painel, AcessoriosComTamanhos) {
  QStringList linhas{"LOJA"};
  for (int i = 0; i < 15; ++i)
    linhas << QString("%1;PRETO;%2;LUVA;23;A;789;4567890001;9,90;;N").arg(i + 1).arg(i + 10);
  escreve_pedido("7 ACESSORIO.txt", linhas);
  abre();
  carrega("7", "Acessório");
  // TXTPARES shows the first line's quantity, 1.
  EXPECT_EQ(c().TXTPARES->text(), "1");
  EXPECT_TRUE(c().TXTPARES->isReadOnly());  // 11-field lines do not unlock it
  EXPECT_TRUE(grade().isEmpty());           // the sizes stay in hidden cells
  EXPECT_EQ(c().Label7[13]->text(), "23");
  ASSERT_FALSE(mensagens_.messages().empty());
  EXPECT_EQ(mensagens_.messages()[0].text,
            "Erro ao Preencher Dados.. Contate a Bravona e comunique o Erro no Pedido 7");
}

}  // namespace
