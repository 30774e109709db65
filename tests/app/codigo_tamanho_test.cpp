// The size code lookup: which order line answers for a size, and the EAN completed with
// its check digit.

#include "janela_teste.h"

namespace {

class CodigoTamanho : public JanelaTeste {};

TEST_F(CodigoTamanho, EanEMasterDoTamanho) {
  escreve_figuras();
  escreve_pedido("1 FRENTE.txt", {"LOJA", "1;AZUL;37;1;BOTA;789123456789;1234567001;23;A;N;2;0",
                                  "1;AZUL; 37;1;BOTA;7891234567902;1234567002;23;A;N;2;0",
                                  "1;AZUL;38;1;BOTA;789123456790;1234567003;23;A;N;2;0",
                                  "1;AZUL;38;1;BOTA;000000000000;1234567004;23;A;N;2;0"});
  abre();
  carrega("1");
  struct Caso {
    QString tamanho;
    QString ean, master;
    const char* por_que;
  } casos[] = {
      {"37", "7891234567895", "1234567001", "12 digits: check digit 5 appended"},
      {" 37", "7891234567902", "1234567002",
       "the leading blank finds the second line; 13 digits unchanged"},
      {"38", "7891234567901", "1234567003", "the first line of two answers"},
      {"39", "", "", "no line of the product has the size"},
      {"0", "", "", "accessory test on box-front lines: field 7 does not match"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.por_que);
    janela().ret_codcomplemento(caso.tamanho);
    EXPECT_EQ(e().lblbarra, caso.ean);
    EXPECT_EQ(e().lblmaster, caso.master);
  }
}

TEST_F(CodigoTamanho, TamanhoZeroProcuraComoAcessorio) {
  escreve_figuras();
  escreve_pedido("2 ACESSORIO.txt",
                 {"LOJA", "5;PRETO;U;BOLSA;23;A;789111222333;4567890001;249,90;2;S;0"});
  abre();
  carrega("2", "Acessório");
  janela().ret_codcomplemento("0");
  EXPECT_EQ(e().lblbarra, "7891112223332");
  EXPECT_EQ(e().lblmaster, "4567890001");
}

TEST_F(CodigoTamanho, LinhaCurtaAntesDaRespostaEncerraABusca) {
  escreve_figuras();
  // Looked up as an accessory, the first line has no field 7: the lookup ends there,
  // although the second line would answer.
  escreve_pedido("3 FRENTE.txt", {"LOJA", "1;AZUL;37;1;BOTA;789;1234567001",
                                  "1;AZUL;37;BOTA;BOTA;789;1234567001;1234567;x;x"});
  abre();
  carrega("3");
  janela().ret_codcomplemento("0");
  EXPECT_EQ(e().lblbarra, "");
  EXPECT_EQ(e().lblmaster, "");
}

}  // namespace
