// What a print job checks of a size before drawing it: the barcode drawer's own test of a
// code, and the count of labels of a quantity.

#include "labels/confere_etiqueta.h"

#include "barcode/ean13and8.h"
#include "platform/error.h"
#include "platform/picture_box.h"

#include <gtest/gtest.h>

namespace {

// Each code is checked twice: by ean_aceito and by drawing it, and the two results must match.
TEST(ConfereEtiqueta, EanAceitoQuandoODesenhistaAceita) {
  struct Caso {
    QString codigo;
    bool aceito;
    const char* origem;
  } casos[] = {
      {"7891234033107", true, "EAN-13 with its check digit"},
      {"789123403310", true, "12 digits: the drawer computes the check digit"},
      {"789123403310X", true, "only the first 12 characters are read"},
      {"78912340331", false, "11 digits"},
      {"78910000003X4", false, "a letter among the first 12"},
      {" 789123403310", false, "a blank counts as a character"},
      {"", false, "no code"},
      {"７89123403310", false, "a full-width digit is no 0-9"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.origem);
    EXPECT_EQ(ean_aceito(caso.codigo), caso.aceito);
    // The drawer agrees: what is accepted draws, what is refused raises its error.
    PictureBox caixa;
    // Only the first 12 characters go to the drawer, as ean_aceito reads them: "789123403310X"
    // becomes "789123403310" and draws, while " 789123403310" keeps its blank and is refused.
    EXPECT_EQ(resumeNext([&] { DrawEAN13(caixa, 1, caso.codigo.left(12), false); }), caso.aceito);
  }
}

TEST(ConfereEtiqueta, ContagemDeEtiquetasCabeEm16Bits) {
  struct Caso {
    QString quantidade;
    int porUnidade;
    // nullopt means the quantity gives no usable count.
    std::optional<std::int16_t> etiquetas;
    const char* origem;
  } casos[] = {
      {"3", 2, 6, "hidden labels: one per shoe"},
      {"32767", 1, 32767, "the largest box-front count"},
      {"32768", 1, std::nullopt, "one past it"},
      {"16383", 2, 32766, "the largest pairs of hidden labels"},
      {"16384", 2, std::nullopt, "twice is 32768"},
      {" 4 ", 1, 4, "blanks around the number"},
      {"0", 2, 0, "zero draws nothing but is a count"},
      {"abc", 1, std::nullopt, "not a number"},
      {"", 1, std::nullopt, "empty"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.origem);
    // The count is the quantity times the labels per unit, and it must fit in a signed 16-bit
    // value: 16383 x 2 = 32766 passes, but 16384 x 2 = 32768 is one past 32767 and gives nullopt.
    EXPECT_EQ(conta_etiquetas(caso.quantidade, caso.porUnidade), caso.etiquetas);
  }
}

TEST(ConfereEtiqueta, AvisoNomeiaOTamanhoEOMotivo) {
  // The size is trimmed (" 37 " becomes "37"), and the reason names the refused code in
  // parentheses.
  EXPECT_EQ(aviso_tamanho(" 37 ", motivo_ean("78910000003X4")),
            "Tamanho 37 não impresso: código EAN inválido (78910000003X4).");
  // The accessory warning has no size, only the reason with its quantity.
  EXPECT_EQ(aviso_acessorio(motivo_quantidade("40000")),
            "Acessório não impresso: quantidade inválida (40000).");
}

}  // namespace
