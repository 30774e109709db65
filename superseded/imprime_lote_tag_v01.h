#pragma once
// An older hang-tag job with its own print loop: two tags per pair of every size with a
// quantity, two across a 158.75 x 21.17 mm page, each with the reference, an EAN-13 with its
// digits, the master code, the size and up to three lines of description and colour. No
// window or button starts it.

#include "labels/janela_impressao.h"
#include "pack_tag/janela_pack_tag.h"

#include <QString>

#include <cstdint>

// The left margins of the two columns and the top margin, in millimetres.
struct MargensTagV01 {
  float col1 = 3;
  float col2 = 45;
  float topo = 3;
};

// The tag margins of the settings file (keys Margem_ocultaTag1, Margem_ocultaTag11 and
// Margem_ocultaTag2 of "MargemOcultaZebra"); a missing file, or a key that is blank or no
// number, gives the built-in 3, 45 and 3.
MargensTagV01 le_margens_tag_v01();

// The whole job on the printer chosen in the main window, ended here, with the default
// printer made current again. `janela` gives the printers, the banner, the size grid, its
// lookup and the product fields; `desenho` the scratch controls the barcode is drawn with
// (both are the main window). A size whose master or EAN code is missing stops the job with
// "Erro - 1012 - Código Master - Contate Suporte "; an error raised inside (a code the EAN-13
// drawer refuses, a quantity that is no number or too large) stops it too and passes on to
// the caller. Either way the tags drawn so far are printed and the default printer is made
// current again.
void imprime_lote_tag_v01(JanelaImpressao& janela, JanelaPackTag& desenho);

// m_qte tags of one size on the page the caller set up, following the column counter: the
// page ends after every right-hand tag; the caller ends the document. Column 1 stands at
// col1 + 2.3 mm, column 2 at col2 + 5 mm, both at the top margin. With a banner other than
// "M", a tag of a blank size carries no size and no lines. A code that is not 12 digits
// raises the EAN-13 drawer's error with the tag half drawn.
void Imprime_Tag_v01(JanelaPackTag& janela, const MargensTagV01& margens, const QString& M_TIPO,
                     const QString& m_descricao, const QString& m_referencia,
                     const QString& m_codigo, const QString& m_codbar, const QString& m_tamanho,
                     std::int16_t m_qte, const QString& m_cor);
