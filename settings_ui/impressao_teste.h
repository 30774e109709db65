#pragma once
// The calibration windows' test prints ("&Impressão de Teste"): one row of two real labels
// of the product on the main window, or one carton page, placed with the margins typed in
// the window's boxes, saved or not, on the printer chosen in the main window, through the
// same layouts as a print job. Nothing is written to the settings file; the next job reads
// its margins from the file again.

class FrmCalibraTag;
class FrmMargensCxZPL45;
class FrmMargensOcultaZPL2;
class FrmMargensPackZPL;
class JanelaImpressaoTeste;

// Puts the four test prints behind the windows' test buttons, reading `janela`; nullptr
// takes them away again (the buttons then do nothing). Not owned: call again with nullptr
// before the main window goes.
void instala_impressoes_teste(JanelaImpressaoTeste* janela);

// A box that is blank or does not give a number stops a test print with the window's message
// and nothing printed: a label is never calibrated at a margin other than the one shown.
void impressao_teste_frente_caixa(FrmMargensCxZPL45& frm, JanelaImpressaoTeste& principal);
void impressao_teste_oculta(FrmMargensOcultaZPL2& frm, JanelaImpressaoTeste& principal);
void impressao_teste_pack(FrmMargensPackZPL& frm, JanelaImpressaoTeste& principal);
void impressao_teste_tag(FrmCalibraTag& frm, JanelaImpressaoTeste& principal);
