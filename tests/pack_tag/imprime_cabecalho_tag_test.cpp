#include "tag_fixture.h"

#include "pack_tag/imprime_cabecalho_tag.h"
#include "pack_tag/imprime_tag.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"

namespace {

constexpr double kTol = 1e-4;

class ImprimeCabecalhoTagTest : public TagTest {};

TEST_F(ImprimeCabecalhoTagTest, OrderAndCompanyInBothColumnsThenANewPage) {
  struct Caso {
    const char* pedido;
    const char* empresa;
    const char* primeiraLinha;
  };
  const Caso casos[] = {
      {"4500123", "CALCADOS EXEMPLO LTDA", "Pedido: 4500123"},
      {"", "", "Pedido: "},  // an empty order prints the label alone, an empty company nothing
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.primeiraLinha);
    impressora().clear();
    janela.arquivo = QString::fromUtf8(c.pedido);
    janela.cliente = QString::fromUtf8(c.empresa);
    trabalho.coluna_atual = 2;  // whatever the counter holds
    trabalho.fonte_etiqueta = QStringLiteral("Estrangelo Edessa");

    Imprime_CabecalhoTag(janela);
    // The first tag of the job: the header's page has ended, the tag starts the next one.
    Imprime_Tag(janela, QStringLiteral("SANDALIA"), QStringLiteral("567"),
                QStringLiteral("1234567"), QStringLiteral("7891234567895"), QStringLiteral("37"), 0,
                QStringLiteral("PRETO"));

    struct Linha {
      QString texto;
      double x, y;
    };
    // At the column margins 5 and 45 mm, the top margin 10 mm and 6 mm lower.
    const Linha esperadas[] = {{QString::fromUtf8(c.primeiraLinha), 5, 10},
                               {QString::fromUtf8(c.empresa), 5, 16},
                               {QString::fromUtf8(c.primeiraLinha), 45, 10},
                               {QString::fromUtf8(c.empresa), 45, 16}};
    const auto textos = impressora().texts();
    ASSERT_EQ(textos.size(), std::size(esperadas));
    for (size_t i = 0; i < textos.size(); ++i) {
      EXPECT_EQ(textos[i].text, esperadas[i].texto);
      EXPECT_EQ(textos[i].font.name, QStringLiteral("Franklin Gothic Medium"));
      EXPECT_DOUBLE_EQ(textos[i].font.sizePt, 8);
      EXPECT_TRUE(textos[i].font.bold);
      EXPECT_NEAR(textos[i].xMm, esperadas[i].x, kTol);
      EXPECT_NEAR(textos[i].yMm, esperadas[i].y, kTol);
      EXPECT_EQ(textos[i].page, 1);
    }
    EXPECT_EQ(trabalho.coluna_atual, 2);  // left alone
    impressora().endDoc();
  }
}

TEST_F(ImprimeCabecalhoTagTest, TheFirstTagAfterTheHeaderStartsANewPageOnTheLeft) {
  janela.arquivo = QStringLiteral("4500123");
  Imprime_CabecalhoTag(janela);
  EXPECT_EQ(trabalho.fonte_etiqueta, QString());  // the header does not store its font
  Imprime_Tag(janela, QStringLiteral("SANDALIA"), QStringLiteral("567"), QStringLiteral("1234567"),
              QStringLiteral("7891234567895"), QStringLiteral("37"), 1, QStringLiteral("PRETO"));
  const auto textos = impressora().texts();
  ASSERT_GT(textos.size(), 4u);
  EXPECT_EQ(textos[4].text, QStringLiteral("567"));
  EXPECT_EQ(textos[4].page, 2);
  EXPECT_NEAR(textos[4].xMm, 5 + 28, kTol);
}

}  // namespace
