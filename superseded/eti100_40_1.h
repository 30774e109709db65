#pragma once

#include "platform/picture.h"

#include <QString>

#include <cstdint>

class JanelaEtiquetas;

// The chosen product's photo as the main window holds it.
class FotoProduto {
 public:
  virtual ~FotoProduto() = default;
  virtual bool tem_foto_produto() const = 0;  // a photo was loaded for the product
  virtual const Picture& pctimage() const = 0;
};

// The box-front label 100 x 40 mm, one up: `m_qte` labels, each followed by a new page, placed
// from (deslocamento_x, deslocamento_y): the description in two bold lines, the banner logo,
// the product photo when one is loaded, the reference, the size in a ruled frame, the EAN-13
// as a 60 x 20 mm picture with its digits as 1, 6 and 6, the price as passed and the code.
// Every text in the label font. Changes none of its arguments; the caller sets up the page
// and ends the document. A code the barcode drawer refuses ends the call with its error.
void Eti100_40_1(JanelaEtiquetas& janela, const FotoProduto& foto, const QString& M_TIPO,
                 const QString& m_descricao, const QString& m_referencia, const QString& m_codigo,
                 const QString& m_codbar, const QString& m_tamanho, const QString& m_preco,
                 std::int16_t m_qte);
