// The order file's rules taken on their own: blank collapsing, the banner, the product key,
// the carton entry and the lines the loader passes over.

#include "app/pedido.h"

#include <gtest/gtest.h>

using namespace pedido;

namespace {

QString blanks(int n) { return QString(n, u' '); }

TEST(Pedido, NormalizaLinhaColapsaCorridasDeBrancos) {
  struct Caso {
    QString linha;
    QString esperada;
    const char* por_que;
  } casos[] = {
      {"2" + blanks(2) + ";" + blanks(3) + "PRETO;" + blanks(2) + "37", "2 ; PRETO; 37",
       "runs of 2 and 3 blanks become one"},
      {"1;" + blanks(158) + "x", "1; x", "158 blanks is the longest run that ends as one"},
      {"1;" + blanks(159) + "x", "1;  x", "159 blanks end as two"},
      {"1;\t\tA", "1;\t\tA", "tabs are not touched"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.por_que);
    EXPECT_EQ(normaliza_linha(caso.linha), caso.esperada);
  }
}

TEST(Pedido, BandeiraDaPrimeiraLinha) {
  struct Caso {
    QString linha;
    QString bandeira;
  } casos[] = {
      {"LOJA TORNELZ 15", "TORNEL Z"},
      {"loja tornelz 15", "MARBETA"},  // the search is
                                       // case-sensitive
      {"loja tornel z 15", "MARBETA"},
      {"FILIAL TORNEL", "TORNEL Z"},
      {"", "MARBETA"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.linha.toStdString());
    EXPECT_EQ(bandeira_da_linha(caso.linha), caso.bandeira);
  }
}

TEST(Pedido, CampoZeroNumerico) {
  EXPECT_TRUE(campo_numerico(" 12 "));
  EXPECT_TRUE(campo_numerico("007"));
  EXPECT_FALSE(campo_numerico("QTDE"));
  EXPECT_FALSE(campo_numerico(""));
}

QStringList campos(int n) {
  QStringList f;
  for (int i = 0; i < n; ++i) f.append(QStringLiteral("f%1").arg(i));
  return f;
}

TEST(Pedido, ChaveEEntradaDeCaixa) {
  struct Caso {
    QChar letra;
    int n;
    bool departamento;
    QString chave;
    QString eanpack;  // carton lines only
    int volume;       // carton lines only: the field of the volume text the panel shows
  } casos[] = {
      // box front: code = first 7 characters of field 6, description 4, colour 1
      {u'A', 15, false, "f6 | f4 | f1", "", -1},
      // accessory: field 7, 3 and 1
      {u'C', 12, false, "f7 | f3 | f1", "", -1},
      // carton, 13 fields without the mark: the code is field 6; the entry's third part and
      // the volume field 12
      {u'B', 13, false, "f6 | f5 | f4", "f2|f6|f12", 12},
      {u'B', 13, true, "f2 | f5 | f4", "f2|f6|f12", 12},
      // 14 to 17 fields: the code is field 2; the entry's third part is field 13 without
      // the mark, 12 with it; the volume text is field 13 in 14-field lines, 12 in 15 and
      // 16, and in 17 field 13 without the mark, 12 with it
      {u'B', 14, false, "f2 | f5 | f4", "f2|f6|f13", 13},
      {u'B', 14, true, "f2 | f5 | f4", "f2|f6|f12", 13},
      {u'B', 15, false, "f2 | f5 | f4", "f2|f6|f13", 12},
      {u'B', 15, true, "f2 | f5 | f4", "f2|f6|f12", 12},
      {u'B', 16, false, "f2 | f5 | f4", "f2|f6|f13", 12},
      {u'B', 16, true, "f2 | f5 | f4", "f2|f6|f12", 12},
      {u'B', 17, false, "f2 | f5 | f4", "f2|f6|f13", 13},
      {u'B', 17, true, "f2 | f5 | f4", "f2|f6|f12", 12},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                     .arg(caso.letra)
                     .arg(caso.n)
                     .arg(caso.departamento)
                     .toStdString());
    const QStringList f = campos(caso.n);
    EXPECT_EQ(chave_produto(caso.letra, f, caso.departamento).texto(), caso.chave);
    if (caso.letra == u'B') {
      EXPECT_EQ(item_eanpack(f, caso.departamento), caso.eanpack);
      EXPECT_EQ(campo_volume(caso.n, caso.departamento), caso.volume);
    }
  }
  QStringList longo = campos(15);
  longo[6] = "12345678901";
  EXPECT_EQ(chave_produto(u'A', longo, false).codigo, "1234567");
  longo[6] = "12345";
  EXPECT_EQ(chave_produto(u'A', longo, false).codigo, "12345");
}

TEST(Pedido, VolumesLegiveisEIlegiveis) {
  struct Caso {
    QString texto;
    LeituraVolume leitura;
    int primeiro, ultimo;
  } casos[] = {
      {"3/10", LeituraVolume::Faixa, 3, 10},
      {" 03 / 10 ", LeituraVolume::Faixa, 3, 10},
      {"10", LeituraVolume::SemFaixa, 0, 0},
      {"  ", LeituraVolume::SemFaixa, 0, 0},
      {"a/3", LeituraVolume::Ilegivel, 0, 0},
      {"1/40000", LeituraVolume::Ilegivel, 0, 0},  // beyond 16 bits
      {"1/2/3", LeituraVolume::Ilegivel, 0, 0},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.texto.toStdString());
    FaixaVolumes faixa;
    EXPECT_EQ(le_volume(caso.texto, &faixa), caso.leitura);
    if (caso.leitura == LeituraVolume::Faixa) {
      EXPECT_EQ(faixa.primeiro, caso.primeiro);
      EXPECT_EQ(faixa.ultimo, caso.ultimo);
    }
  }
}

TEST(Pedido, LinhasCurtasEVolumesIlegiveisSaoNomeadosENaoLidos) {
  const QStringList arquivo = {
      "LOJA TORNELZ",
      "QTDE;ITEM;MASTER;FORN;COR;DESCRICAO;EAN;G1;G2;TOT;SEM;DEST;VOLUME;Departamento",
      "1;1;M1;F;AZUL;BOTA;E;G;G;1;23;D;1/2;2;C;DEP;I",  // 17 fields
      "1;1;M1;F;AZUL;BOTA",                             // short: line 4
      "",
      "1;2;M1;F;AZUL;BOTA;E;G;G;1;23;D;x/2;2;C;DEP;I",  // volume not a number: line 6
      "1;2;M1;F;AZUL;BOTA;E;G;G;1;23;D;2/2;2;C;DEP;I",
  };
  const PedidoLido lido = le_pedido(arquivo, u'B');
  EXPECT_TRUE(lido.tem_departamento);
  EXPECT_EQ(lido.bandeira, "TORNEL Z");
  EXPECT_EQ(lido.linhas_ignoradas, (QList<int>{4, 6}));
  EXPECT_EQ(lido.linhas, (QStringList{arquivo[2], arquivo[6]}));
  EXPECT_EQ(lido.eanpack, (QStringList{"M1|E|1/2", "M1|E|2/2"}));
  ASSERT_EQ(lido.produtos.size(), 1);
  EXPECT_EQ(lido.produtos[0].texto(), "M1 | BOTA | AZUL");
}

TEST(Pedido, ChavesIguaisUmaVezCorDiferenteEmCaixaOutraChave) {
  const QStringList arquivo = {
      "LOJA",
      "1;AZUL;37;1;BOTA;789;1234567001",
      "2;AZUL;38;2;BOTA;789;1234567002",
      "3;Azul;39;3;BOTA;789;1234567003",
      "   ",
  };
  const PedidoLido lido = le_pedido(arquivo, u'A');
  EXPECT_EQ(lido.linhas.size(), 3);
  ASSERT_EQ(lido.produtos.size(), 2);
  EXPECT_EQ(lido.produtos[1].texto(), "1234567 | BOTA | Azul");
  EXPECT_TRUE(lido.linhas_ignoradas.isEmpty());
}

}  // namespace
