/*
 * Finds the main window's controls one at a time by object name and type, in the order of the
 * struct's panels. Returns them together with pointers to the caller's hidden list and code
 * labels, which must outlive the returned value.
 */
#include "janela_antiga.h"

#include <stdexcept>

namespace {

template <typename T>
T* controle(QWidget* janela, const QString& nome) {
  // findChild searches all descendants and casts to T, so a control with the right name but
  // another type also counts as missing.
  T* c = janela->findChild<T*>(nome);
  if (!c) throw std::logic_error("main window has no control " + nome.toStdString());
  return c;
}

}  // namespace

JanelaAntiga liga_janela_antiga(QWidget* janela, QStringList& List1, QString& lblbarra,
                                QString& lblmaster) {
  JanelaAntiga j;
  j.janela = janela;
  j.List1 = &List1;
  j.lblbarra = &lblbarra;
  j.lblmaster = &lblmaster;
  auto texto = [&](const char* nome) {
    return controle<QLineEdit>(janela, QString::fromLatin1(nome));
  };
  auto rotulo = [&](const char* nome) {
    return controle<QLabel>(janela, QString::fromLatin1(nome));
  };

  j.txtarquivo = texto("txtarquivo");
  j.cmbtipo = controle<QComboBox>(janela, QStringLiteral("cmbtipo"));
  j.cmb_referencia = controle<QComboBox>(janela, QStringLiteral("cmb_referencia"));
  j.txtcodigo = texto("txtcodigo");
  j.txtcor = texto("txtcor");
  j.txtdescricao = texto("txtdescricao");
  j.txtsemana = texto("txtsemana");
  j.txtbandeira = texto("txtbandeira");
  j.txtpreco = texto("txtpreco");
  j.txtsubsegmento = texto("txtsubsegmento");
  j.Label9 = rotulo("Label9");
  for (int i = 0; i < kCelulasGradeAntiga; ++i) {
    // Indexed controls go by the name with the index in parentheses, "Label7(0)" to "Label7(13)";
    // a gap anywhere aborts the whole binding.
    j.Label7[i] = controle<QLabel>(janela, QStringLiteral("Label7(%1)").arg(i));
    j.txtnumero[i] = controle<QLineEdit>(janela, QStringLiteral("txtnumero(%1)").arg(i));
  }
  j.txtcodigo1 = texto("txtcodigo1");
  j.txtcor1 = texto("txtcor1");
  j.txtsemana1 = texto("txtsemana1");
  j.txtdescricao1 = texto("txtdescricao1");
  j.txtgrade1 = texto("txtgrade1");
  j.txtgrade2 = texto("txtgrade2");
  j.txtfornecedor1 = texto("txtfornecedor1");
  j.txtdestino1 = texto("txtdestino1");
  j.txtvolume = texto("txtvolume");
  j.txtqte1 = texto("txtqte1");
  j.txtprepack = texto("txtprepack");
  j.txttotgrade = texto("txttotgrade");
  j.Label17 = rotulo("Label17");
  j.Label8 = rotulo("Label8");
  return j;
}
