// A print that cannot happen, or that comes back, on a real scheduler: the operator's print
// button (clicked, or Enter on it), the printer list opened, and the calibration windows' test
// button, with the private scheduler of the test command started afresh for each case in this
// test's build folder, whose queues the case deletes, adds, rejects or pauses (with or without
// a reason), or which it stops and starts again while the window is open. Each case reads the
// one message the operator gets and the jobs of every queue.

#include "tests/e2e/fila_com_falhas.h"

namespace {

TEST_F(FalhaNaFila, FilaEscolhidaApagadaAntesDoCliqueNaoImprimeEmOutra) {
  abre_na_fila(kTipoFrenteCaixa);
  fila("delete", kPdf);
  imprime();
  um_aviso(
      "A impressora etiquetas-pdf não está mais instalada. Escolha outra impressora. Nada "
      "foi impresso.");
  EXPECT_EQ(c().CMBPRINTER->findText(kPdf), -1);
  EXPECT_EQ(c().CMBPRINTER->count(), 1);
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
}

TEST_F(FalhaNaFila, FilaQueRecusaTrabalhosAvisaComOTextoDoServicoEOMotivo) {
  const struct {
    const QString& fila;
    QString motivo;
    QString aviso;
  } casos[] = {
      {kPdf,
       {},
       "Não foi possível imprimir na impressora etiquetas-pdf: Destination \"etiquetas-pdf\" is "
       "not accepting jobs."},
      {kRaw, "Em manutenção",
       "Não foi possível imprimir na impressora etiquetas-raw: Destination \"etiquetas-raw\" is "
       "not accepting jobs. Motivo: Em manutenção."},
  };
  abre_na_fila(kTipoOculta);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.fila.toStdString());
    fila("reject", caso.fila, caso.motivo);
    c().CMBPRINTER->setCurrentText(caso.fila);
    mensagens_.clear();
    foca(c().cmd_printacessorio);
    tecla(c().cmd_printacessorio, Qt::Key_Return);
    um_aviso(caso.aviso);
  }
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
}

TEST_F(FalhaNaFila, ServicoParadoComAJanelaAbertaAvisa) {
  abre_na_fila(kTipoFrenteCaixa);
  ASSERT_TRUE(agenda({"stop", pasta()}));
  imprime();
  um_aviso(
      "Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) "
      "não respondeu.");
  // The list is not emptied for a scheduler that does not answer, and a second click is told
  // the same.
  EXPECT_EQ(c().CMBPRINTER->currentText(), kPdf);
  mensagens_.clear();
  imprime();
  um_aviso(
      "Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) "
      "não respondeu.");
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
  // The scheduler back: the next click prints on the chosen queue, no restart.
  ASSERT_TRUE(agenda({"resume", pasta()}));
  mensagens_.clear();
  imprime();
  nenhuma_mensagem();
  EXPECT_EQ(c().CMBPRINTER->currentText(), kPdf);
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 1}, {kRaw, 0}}));
}

TEST_F(FalhaNaFila, ProgramaIniciadoComOServicoParadoImprimeQuandoEleVolta) {
  ASSERT_TRUE(agenda({"stop", pasta()}));
  printers::installBackend(std::make_unique<SystemPrinterBackend>());
  abre();
  carrega(kPedido, kTipoFrenteCaixa);
  c().txtnumero[0]->setText("1");
  EXPECT_EQ(c().CMBPRINTER->count(), 0);
  mensagens_.clear();
  imprime();
  um_aviso("Não foi possível imprimir: o serviço de impressão (CUPS) não respondeu.");
  // The scheduler started: the empty list is filled as at start-up (no default: the last
  // queue) and the job goes to the queue it shows.
  ASSERT_TRUE(agenda({"resume", pasta()}));
  mensagens_.clear();
  imprime();
  nenhuma_mensagem();
  EXPECT_EQ(lista_de_impressoras(), (QStringList{kPdf, kRaw}));
  EXPECT_EQ(c().CMBPRINTER->currentText(), kRaw);
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 1}}));
}

TEST_F(FalhaNaFila, TodasAsFilasApagadasEUmaAdicionadaImprimeNela) {
  const QString nova = QStringLiteral("etiquetas-nova");
  abre_na_fila(kTipoFrenteCaixa);
  fila("delete", kPdf);
  fila("delete", kRaw);
  imprime();
  um_aviso("Nenhuma impressora instalada. Instale a impressora de etiquetas e tente novamente.");
  EXPECT_EQ(c().CMBPRINTER->count(), 0);
  fila("add", nova);
  mensagens_.clear();
  imprime();
  nenhuma_mensagem();
  EXPECT_EQ(lista_de_impressoras(), QStringList{nova});
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}, {nova, 1}}));
}

TEST_F(FalhaNaFila, FilaAdicionadaComOProgramaAbertoApareceAoAbrirALista) {
  const QString nova = QStringLiteral("etiquetas-nova");
  abre_na_fila(kTipoFrenteCaixa);
  fila("add", nova);
  // The operator opens the list: the new queue is there, the chosen one still chosen.
  QTest::mouseClick(c().CMBPRINTER, Qt::LeftButton);
  processa();
  EXPECT_EQ(lista_de_impressoras(), (QStringList{nova, kPdf, kRaw}));
  EXPECT_EQ(c().CMBPRINTER->currentText(), kPdf);
  // Chosen in the open list, it prints.
  QTest::keyClick(c().CMBPRINTER->view(), Qt::Key_Up);
  QTest::keyClick(c().CMBPRINTER->view(), Qt::Key_Return);
  processa();
  ASSERT_EQ(c().CMBPRINTER->currentText(), nova);
  imprime();
  nenhuma_mensagem();
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}, {nova, 1}}));
}

TEST_F(FalhaNaFila, FilaPausadaGuardaOTrabalhoEAvisaUmaVez) {
  const struct {
    const QString& fila;
    QString motivo;
    QString aviso;
    Jobs depois;
  } casos[] = {
      {kPdf,
       {},
       "A impressora etiquetas-pdf está pausada: o trabalho ficou na fila e será impresso quando "
       "ela for retomada.",
       {{kPdf, 1}, {kRaw, 0}}},
      {kRaw,
       "Fita acabou",
       "A impressora etiquetas-raw está pausada: o trabalho ficou na fila e será impresso quando "
       "ela for retomada. Motivo: Fita acabou.",
       {{kPdf, 1}, {kRaw, 1}}},
  };
  abre_na_fila(kTipoFrenteCaixa);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.fila.toStdString());
    fila("disable", caso.fila, caso.motivo);
    c().CMBPRINTER->setCurrentText(caso.fila);
    mensagens_.clear();
    foca(c().cmd_printacessorio);
    tecla(c().cmd_printacessorio, Qt::Key_Return);
    // Handed over and held: one job, said once.
    uma_mensagem(caso.aviso, MsgIcon::Information);
    EXPECT_EQ(trabalhos(), caso.depois);
  }
}

// A queue instance ("queue/instance") names options saved for a queue: the job goes to the
// queue, with the instance's options, as the click's read of the list found them. A scheduler
// that answers nothing about the queue after that read still gets no job without them.
TEST_F(FalhaNaFila, InstanciaDeFilaImprimeNaFilaComAsSuasOpcoes) {
  const QString instancia = kRaw + QStringLiteral("/prioritaria");
  // Its saved page and sides give way to the program's own, which go once.
  ASSERT_TRUE(agenda({"instance", pasta(), instancia, "job-priority=77", "media=na_letter_8.5x11in",
                      "sides=two-sided-short-edge"}));
  abre_na_fila(kTipoFrenteCaixa);
  c().CMBPRINTER->setCurrentText(instancia);
  ASSERT_EQ(c().CMBPRINTER->currentText(), instancia);
  imprime();
  nenhuma_mensagem();
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 1}}));
  // The queue's attributes asked for after the list read go unanswered.
  por_proxy().hold(kGetPrinterAttributes, 100);
  const QString vistos = imprime_pela_proxy_sem_aviso();
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 2}})) << vistos.toStdString();
  const auto jobs = trabalhos_de(kRaw);
  ASSERT_EQ(jobs.size(), 2u);
  for (const Trabalho& job : jobs) {
    EXPECT_EQ(job.prioridade, 77) << job.id;
    EXPECT_EQ(atributo_do_trabalho(job.id, "media"), QStringList{"Custom.158.75x46.92mm"});
    EXPECT_EQ(atributo_do_trabalho(job.id, "sides").size(), 1);
  }
}

TEST_F(FalhaNaFila, ImpressaoDeTesteSemImpressoraAvisa) {
  fila("delete", kPdf);
  fila("delete", kRaw);
  abre();
  const LigaImpressoesTeste ligacao(janela());
  const struct {
    QString tipo;
    QString numero;
    QString janela;
  } casos[] = {{kTipoFrenteCaixa, kPedido, "FrmMargensCxZPL45"},
               {kTipoOculta, kPedido, "FrmMargensOcultaZPL2"},
               {kTipoCorrugado, kPedido, "FrmMargensPackZPL"},
               {kTipoTag, kPedido, "FrmCalibraTag"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.janela.toStdString());
    carrega(caso.numero, caso.tipo);
    c().cmd_calibra->click();
    processa();
    QWidget* calibragem = windows::find(caso.janela);
    ASSERT_NE(calibragem, nullptr);
    mensagens_.clear();
    calibragem->findChild<QPushButton*>("cmd_teste")->click();
    processa();
    um_aviso("Nenhuma impressora instalada. Instale a impressora de etiquetas e tente novamente.");
    windows::close(caso.janela);
  }
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
}

TEST_F(FalhaNaFila, CorrugadoComVolumeSemCodigoNaoImprime) {
  const struct {
    const char* caso;
    QStringList codigos;
    QString aviso;
  } casos[] = {
      {"the third refused at load",
       {"7895550000111", "7895550000128", "78955|50000135"},
       "O volume 3/3 do produto 3456789000 não tem código de pack no arquivo do pedido. Nada "
       "foi impresso."},
      {"the second blank",
       {"7895550000111", "", "7895550000135"},
       "O volume 2/3 do produto 3456789000 não tem código de pack no arquivo do pedido. Nada "
       "foi impresso."},
  };
  abre();
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    escreve_pedido_88(caso.codigos);
    carrega("88", kTipoCorrugado);
    c().CMBPRINTER->setCurrentText(kPdf);
    c().cmb_vol1->setCurrentText("1");
    c().cmb_vol2->setCurrentText("3");
    mensagens_.clear();
    imprime();
    um_aviso(caso.aviso);
  }
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
}

// A scheduler that takes the connection and answers nothing (its process stopped): the click,
// a test print and the opened list each end within seconds; the click and the test print say
// so in our words, the list stays as it was; the scheduler going on, the next click prints on
// the chosen queue and nothing printed meanwhile.
TEST_F(FalhaNaFila, ServicoQueNaoRespondeCustaSegundosEAvisa) {
  abre_na_fila(kTipoFrenteCaixa);
  const LigaImpressoesTeste ligacao(janela());
  ASSERT_TRUE(agenda({"pause", pasta()}));
  QElapsedTimer relogio;

  relogio.start();
  imprime();
  EXPECT_LT(relogio.elapsed(), kDitoEmMs);
  um_aviso(kSemResposta);

  mensagens_.clear();
  relogio.restart();
  QTest::mouseClick(c().CMBPRINTER, Qt::LeftButton);
  processa();
  EXPECT_LT(relogio.elapsed(), kGuardaMs);
  nenhuma_mensagem();
  EXPECT_EQ(lista_de_impressoras(), (QStringList{kPdf, kRaw}));
  EXPECT_EQ(c().CMBPRINTER->currentText(), kPdf);
  c().CMBPRINTER->hidePopup();
  processa();

  c().cmd_calibra->click();
  processa();
  QWidget* calibragem = windows::find(QStringLiteral("FrmMargensCxZPL45"));
  ASSERT_NE(calibragem, nullptr);
  mensagens_.clear();
  relogio.restart();
  calibragem->findChild<QPushButton*>("cmd_teste")->click();
  processa();
  EXPECT_LT(relogio.elapsed(), kDitoEmMs);
  um_aviso(kSemResposta);
  windows::close(QStringLiteral("FrmMargensCxZPL45"));

  ASSERT_TRUE(agenda({"continue", pasta()}));
  mensagens_.clear();
  imprime();
  nenhuma_mensagem();
  EXPECT_EQ(c().CMBPRINTER->currentText(), kPdf);
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 1}, {kRaw, 0}}));
}

// Started while the scheduler answers nothing: the window shows within seconds with the list
// it could read (none), and the first click once the scheduler goes on prints.
TEST_F(FalhaNaFila, ProgramaIniciadoComOServicoSemResponderAbreEImprimeDepois) {
  ASSERT_TRUE(agenda({"pause", pasta()}));
  printers::installBackend(std::make_unique<SystemPrinterBackend>());
  QElapsedTimer relogio;
  relogio.start();
  abre();
  EXPECT_LT(relogio.elapsed(), kGuardaMs);
  EXPECT_EQ(c().CMBPRINTER->count(), 0);
  carrega(kPedido, kTipoFrenteCaixa);
  c().txtnumero[0]->setText("1");
  ASSERT_TRUE(agenda({"continue", pasta()}));
  mensagens_.clear();
  imprime();
  nenhuma_mensagem();
  EXPECT_EQ(lista_de_impressoras(), (QStringList{kPdf, kRaw}));
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 1}}));
}

// The start asks the scheduler once: one connection, the one a read of the list makes.
TEST_F(FalhaNaFila, InicioPerguntaAoServicoUmaVez) {
  // Those of the script that made the queues.
  const int antes = conexoes();
  printers::installBackend(std::make_unique<SystemPrinterBackend>());
  abre();
  ASSERT_EQ(lista_de_impressoras(), (QStringList{kPdf, kRaw}));
  ASSERT_TRUE(agenda({"stop", pasta()}));
  EXPECT_EQ(conexoes() - antes, 1);
}

// The system's default printer is chosen at start: the one the user names (LPDEST, the options
// file's Default line, an instance included) where it is listed, else the scheduler's, which is
// neither first nor last in the list, also where the user's options file saves an instance of
// it.
TEST_F(FalhaNaFila, PadraoDoSistemaEscolhidoAoIniciar) {
  const QString nova = QStringLiteral("etiquetas-nova");
  const QString primeira = QStringLiteral("etiquetas-a");
  fila("add", nova);
  fila("add", primeira);
  ASSERT_TRUE(agenda({"default", pasta(), kPdf}));
  const struct {
    const char* caso;
    QByteArray opcoes;
    QByteArray lpdest;  // the user's default, where one is named
    QString padrao;
  } casos[] = {
      // Named with an instance nobody saved: its queue is the default, which lp prints on
      // with no options saved.
      {"the user's default an instance not saved", {}, "etiquetas-nova/nenhuma", nova},
      // Saved: lpstat -d names the instance, and lp sends its options.
      {"the user's default a saved instance", "Dest etiquetas-nova/grande copies=2\n",
       "etiquetas-nova/grande", nova + QStringLiteral("/grande")},
      {"no saved options", {}, {}, kPdf},
      {"the options file's Default line an instance",
       "Default etiquetas-nova/grande copies=2\n",
       {},
       nova + QStringLiteral("/grande")},
      // Not listed: the scheduler's own default decides.
      {"the options file's Default line a queue not listed", "Default sumida\n", {}, kPdf},
      // Passed over: an earlier Default line that is listed stays the default.
      {"a Default line not listed after one listed",
       "Default etiquetas-nova\nDefault sumida\n",
       {},
       nova},
      {"an instance of the default saved, no Default line",
       "Dest etiquetas-pdf/grande page-ranges=1-2\n",
       {},
       kPdf},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    if (caso.lpdest.isEmpty()) {
      qunsetenv("LPDEST");
    } else {
      qputenv("LPDEST", caso.lpdest);
    }
    QDir(pasta()).mkpath(QStringLiteral("home/.cups"));
    QFile opcoes(QDir(pasta()).filePath("home/.cups/lpoptions"));
    ASSERT_TRUE(opcoes.open(QIODevice::WriteOnly | QIODevice::Truncate));
    opcoes.write(caso.opcoes);
    opcoes.close();
    janela_.reset();
    printers::installBackend(std::make_unique<SystemPrinterBackend>());
    abre();
    EXPECT_EQ(c().CMBPRINTER->currentText(), caso.padrao);
    EXPECT_EQ(janela().estado().lblprinterdefault, caso.padrao);
  }
  qunsetenv("LPDEST");
  // The job goes whole to the default queue, not to the instance that prints pages 1 and 2.
  carrega(kPedido, kTipoFrenteCaixa);
  c().txtnumero[0]->setText("3");
  c().txtnumero[1]->setText("3");
  mensagens_.clear();
  imprime();
  nenhuma_mensagem();
  const auto jobs = trabalhos_de(kPdf);
  ASSERT_EQ(jobs.size(), 1u);
  const int id = jobs[0].id;
  ipp_t* pedido = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
               QStringLiteral("ipp://localhost/jobs/%1").arg(id).toUtf8().constData());
  ipp_t* resposta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/");
  ASSERT_NE(resposta, nullptr);
  EXPECT_EQ(ippFindAttribute(resposta, "page-ranges", IPP_TAG_ZERO), nullptr);
  ippDelete(resposta);
}

// The operator's choice of the first printer in the list stays chosen when the list is read
// again (the list opened, a click), whatever the default.
TEST_F(FalhaNaFila, PrimeiraImpressoraEscolhidaContinuaEscolhida) {
  ASSERT_TRUE(agenda({"default", pasta(), kRaw}));
  printers::installBackend(std::make_unique<SystemPrinterBackend>());
  abre();
  carrega(kPedido, kTipoFrenteCaixa);
  ASSERT_EQ(c().CMBPRINTER->currentText(), kRaw);
  c().CMBPRINTER->setCurrentIndex(0);
  ASSERT_EQ(c().CMBPRINTER->currentText(), kPdf);
  QTest::mouseClick(c().CMBPRINTER, Qt::LeftButton);
  processa();
  c().CMBPRINTER->hidePopup();
  processa();
  EXPECT_EQ(c().CMBPRINTER->currentText(), kPdf);
  c().txtnumero[0]->setText("1");
  mensagens_.clear();
  imprime();
  nenhuma_mensagem();
  EXPECT_EQ(c().CMBPRINTER->currentText(), kPdf);
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 1}, {kRaw, 0}}));
}

// The scheduler stops answering in the middle of a hand-over: before the document went, the
// job has nothing to print, the operator is told it did not print, and the job is cancelled
// beside the next click that reaches the scheduler, that job and no other; once the whole
// document may have gone, the operator is told the job, by its number, may still print when
// the scheduler answers again. The wait cursor shows meanwhile; once the scheduler goes on,
// the next click prints.
TEST_F(FalhaNaFila, EntregaInterrompidaNaoImprimeDepoisSemAviso) {
  const struct {
    const char* caso;
    scheduler::HandoverStep passo;
    QString aviso;  // %1: the job's number
  } casos[] = {
      {"stopped once the job is made", scheduler::HandoverStep::JobCreated, kSemResposta},
      {"stopped once the document is written", scheduler::HandoverStep::DocumentWritten,
       "Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) "
       "não respondeu; o trabalho %1 ainda pode ser impresso quando ele voltar a responder."},
  };
  abre_na_fila(kTipoFrenteCaixa);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    int trabalho = 0;
    int outro = 0;
    bool ampulheta = false;
    // From the step at which the scheduler stops, the labels drawn long before.
    QElapsedTimer relogio;
    scheduler::setHandoverHook([&](scheduler::HandoverStep passo, int numero) {
      if (passo != caso.passo) return;
      relogio.start();
      trabalho = numero;
      // Someone else's job, the next number: no cancel of ours may reach it.
      outro = trabalho_retido();
      const QCursor* cursor = QGuiApplication::overrideCursor();
      ampulheta = cursor && cursor->shape() == Qt::WaitCursor;
      agenda({"pause", pasta()});
    });
    mensagens_.clear();
    imprime();
    ASSERT_TRUE(relogio.isValid());
    EXPECT_LT(relogio.elapsed(), kGuardaMs);
    scheduler::setHandoverHook({});
    ASSERT_GT(trabalho, 0);
    ASSERT_EQ(outro, trabalho + 1);
    EXPECT_TRUE(ampulheta);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    um_aviso(caso.aviso.contains(u"%1") ? caso.aviso.arg(trabalho) : caso.aviso);
    ASSERT_TRUE(agenda({"continue", pasta()}));
    mensagens_.clear();
    imprime();
    nenhuma_mensagem();
    // A job said not to have printed is cancelled by then: none is left waiting for a
    // document that never comes.
    if (!caso.aviso.contains(u"%1")) {
      EXPECT_EQ(estado_do_trabalho(trabalho), IPP_JSTATE_CANCELED);
    } else {
      // One the operator was told may still print is not cancelled behind his back.
      EXPECT_NE(estado_do_trabalho(trabalho), IPP_JSTATE_CANCELED);
    }
    EXPECT_EQ(estado_do_trabalho(outro), IPP_JSTATE_HELD);
    testtools::run(QStringLiteral("cancel"), {QString::number(outro)});
  }
}

// A print server that answers every request, each 3 s late, takes the job whole with no
// message: the bound is on a wait with nothing from the scheduler, not on the click's many
// requests together.
TEST_F(FalhaNaFila, ServicoLentoImprimeSemAviso) {
  abre_na_fila(kTipoFrenteCaixa);
  // The same click first on the scheduler as it is, for the document's pages.
  imprime();
  nenhuma_mensagem();
  scheduler::setAnswerTime(std::chrono::milliseconds(6000));
  por_proxy().delayAnswers(std::chrono::milliseconds(3000));
  const auto clique = std::chrono::steady_clock::now();
  imprime();
  EXPECT_LT(ms_desde(inicio_da_espera(clique)), 4 * kGuardaMs);
  nenhuma_mensagem();
  EXPECT_GE(proxy_->requests().size(), 4u) << pedidos_vistos().toStdString();
  sem_proxy();
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 2}, {kRaw, 0}}));
  const auto jobs = trabalhos_de(kPdf);
  ASSERT_EQ(jobs.size(), 2u);
  std::vector<size_t> paginas;
  for (const Trabalho& job : jobs) {
    const QString documento = QDir(pasta()).filePath(
        QStringLiteral("spool/d%1-001").arg(job.id, 5, 10, QLatin1Char('0')));
    paginas.push_back(testtools::pdfPageSizesPt(documento).size());
  }
  EXPECT_GT(paginas[0], 0u);
  EXPECT_EQ(paginas[0], paginas[1]);
}

// A scheduler that answers every request a little under the bound: never silent for long, but
// a click of many requests meets the ceiling on its questions together, ends with the message
// and prints nothing. The ceiling is shortened here to a few answers' time.
TEST_F(FalhaNaFila, ServicoQueRespondeAosPoucosParaNoTeto) {
  abre_na_fila(kTipoFrenteCaixa);
  scheduler::setRoundTime(std::chrono::milliseconds(2000));
  por_proxy().delayAnswers(std::chrono::milliseconds(800));
  const auto clique = std::chrono::steady_clock::now();
  imprime();
  EXPECT_LT(ms_desde(inicio_da_espera(clique)), 4 * scheduler::roundTime().count());
  um_aviso(kSemResposta);
  const QString vistos = pedidos_vistos();
  // Answering at once again: the next click prints, and a job the first one made is cancelled
  // by then. A create whose answer never came may have left a job without a document, which
  // never prints: the scheduler ends it itself, as nobody can tell it from another's.
  sem_proxy();
  mensagens_.clear();
  imprime();
  nenhuma_mensagem();
  int vivos = 0;
  for (const Trabalho& job : trabalhos_de(kPdf))
    vivos += job.estado != IPP_JSTATE_CANCELED && job.kbytes > 0;
  EXPECT_EQ(vivos, 1) << vistos.toStdString();
  EXPECT_EQ(trabalhos()[kRaw], 0);
}

// A scheduler that answers every request a second late, well within the bound: the click's
// questions before its document (the list's two, the job's creation) and the wait for the
// document's answer together meet the ceiling, though neither side alone does. Only the
// document's own time going out is not counted: the click ends with the message, which says
// what became of the job whose whole document the scheduler had.
TEST_F(FalhaNaFila, PerguntasAntesEDepoisDoDocumentoSomamNoTeto) {
  abre_na_fila(kTipoFrenteCaixa);
  scheduler::setAnswerTime(std::chrono::milliseconds(3000));
  // The list's answers take two seconds of it, the creation's one, and the document's answer
  // is given up half a second in, half a second before it comes.
  scheduler::setRoundTime(std::chrono::milliseconds(3500));
  por_proxy().delayAnswers(std::chrono::milliseconds(1000));
  imprime();
  const QString vistos = pedidos_vistos();
  sem_proxy();
  const auto jobs = trabalhos_de(kPdf);
  ASSERT_EQ(jobs.size(), 1u) << vistos.toStdString();
  EXPECT_GT(jobs.front().kbytes, 0);
  const QString n = QString::number(jobs.front().id);
  const QString antes = QStringLiteral(
      "Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) não "
      "respondeu; ");
  // As the cancel that follows finds the job: not printed yet, printed already, or unanswered.
  const QStringList avisos{
      antes + QStringLiteral("o trabalho %1 foi cancelado e nada foi impresso.").arg(n),
      antes + QStringLiteral("o cancelamento do trabalho %1 foi recusado, e ele pode ter sido "
                             "impresso: ")
                  .arg(n),
      antes + QStringLiteral("o trabalho %1 ainda pode ser impresso quando ele voltar a "
                             "responder.")
                  .arg(n),
  };
  ASSERT_EQ(mensagens_.messages().size(), 1u) << vistos.toStdString();
  const QString aviso = mensagens_.messages().front().text;
  EXPECT_TRUE(aviso == avisos[0] || aviso.startsWith(avisos[1]) || aviso == avisos[2])
      << aviso.toStdString() << " " << vistos.toStdString();
}

// A scheduler that answers part of a click and then nothing: the click ends within the bound
// with the message, the list stays as it was, no job is made; once it answers again, the next
// click prints.
TEST_F(FalhaNaFila, ServicoQueParaDeResponderNoCliqueAvisa) {
  const struct {
    const char* caso;
    int segura;  // the operation held, or -1
    int passam;  // or every request after these many
  } casos[] = {
      {"the list read held", kCupsGetPrinters, -1},
      {"the list read answered, then nothing", -1, 1},
      {"the create held", kCreateJob, -1},
  };
  abre_na_fila(kTipoFrenteCaixa);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    auto& proxy = por_proxy();
    if (caso.segura >= 0) proxy.hold(caso.segura);
    if (caso.passam >= 0) proxy.holdAfter(caso.passam);
    imprime_sem_resposta();
    EXPECT_EQ(lista_de_impressoras(), (QStringList{kPdf, kRaw}));
    EXPECT_EQ(c().CMBPRINTER->currentText(), kPdf);
    const QString vistos = pedidos_vistos();
    EXPECT_TRUE(vistos.contains(u'!')) << vistos.toStdString();
    sem_proxy();
    EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}})) << vistos.toStdString();
  }
  mensagens_.clear();
  imprime();
  nenhuma_mensagem();
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 1}, {kRaw, 0}}));
}

// A print server whose connections are never taken (its queue of connections full, the
// handshake never answered): connecting gives up within the bound too. The guard is twenty
// times the bound, far from a tight measure, but well short of a connect left to libcups's
// own half minute.
TEST_F(FalhaNaFila, ServidorQueNaoAceitaAConexaoCustaSegundos) {
  abre_na_fila(kTipoFrenteCaixa);
  const int ouvinte = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(ouvinte, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t tamanho = sizeof endereco;
  ASSERT_EQ(::bind(ouvinte, reinterpret_cast<sockaddr*>(&endereco), tamanho), 0);
  ASSERT_EQ(::listen(ouvinte, 0), 0);
  ASSERT_EQ(::getsockname(ouvinte, reinterpret_cast<sockaddr*>(&endereco), &tamanho), 0);
  // The queue of a listener that never accepts, filled (a queue of none holds one): later
  // handshakes go unanswered.
  const int cheia = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  ::connect(cheia, reinterpret_cast<sockaddr*>(&endereco), tamanho);
  // Until the kernel has taken it into the listener's queue.
  pollfd pronto{cheia, POLLOUT, 0};
  ASSERT_EQ(::poll(&pronto, 1, 60000), 1);
  const QByteArray servidor = "127.0.0.1:" + QByteArray::number(ntohs(endereco.sin_port));
  cupsSetServer(servidor.constData());
  QElapsedTimer relogio;
  relogio.start();
  imprime();
  const qint64 gasto = relogio.elapsed();
  cupsSetServer(nullptr);
  ::close(cheia);
  ::close(ouvinte);
  EXPECT_LT(gasto, 20 * kResposta.count());
  um_aviso(kSemResposta);
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
}

// The start's question for the scheduler's default goes unanswered (the options file saves an
// instance of the default and names no default): no queue is chosen by its place in the list,
// and the click, asking again, prints on the default.
TEST_F(FalhaNaFila, PadraoSemRespostaAoIniciarEscolhidoNoClique) {
  fila("add", QStringLiteral("etiquetas-a"));
  fila("add", QStringLiteral("etiquetas-z"));
  ASSERT_TRUE(agenda({"default", pasta(), kPdf}));
  QDir(pasta()).mkpath(QStringLiteral("home/.cups"));
  QFile opcoes(QDir(pasta()).filePath("home/.cups/lpoptions"));
  ASSERT_TRUE(opcoes.open(QIODevice::WriteOnly | QIODevice::Truncate));
  opcoes.write("Dest etiquetas-pdf/grande page-ranges=1-2\n");
  opcoes.close();
  // The question for the scheduler's default, after the list's, is not answered.
  por_proxy().hold(kCupsGetDefault);
  printers::installBackend(std::make_unique<SystemPrinterBackend>());
  QElapsedTimer relogio;
  relogio.start();
  abre();
  EXPECT_LT(relogio.elapsed(), kGuardaMs);
  const QString vistos = pedidos_vistos();
  EXPECT_TRUE(vistos.startsWith(QStringLiteral("4002 4001!"))) << vistos.toStdString();
  EXPECT_NE(c().CMBPRINTER->currentText(), QStringLiteral("etiquetas-z"));
  carrega(kPedido, kTipoFrenteCaixa);
  c().txtnumero[0]->setText("1");
  mensagens_.clear();
  imprime();
  nenhuma_mensagem();
  EXPECT_EQ(c().CMBPRINTER->currentText(), kPdf);
  EXPECT_EQ(janela().estado().lblprinterdefault, kPdf);
  sem_proxy();
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 1}, {kRaw, 0}}));
}

// The start's question for the scheduler's default fails at once, the window not giving up on
// it: refused in the scheduler's words, or its connection dropped. The user names no default
// and the list has four queues: none is chosen by its place in the list, and the click, asking
// again, prints on the scheduler's default.
TEST_F(FalhaNaFila, PadraoRecusadoAoIniciarNaoEscolhePeloLugar) {
  const struct {
    const char* caso;
    std::function<void(testtools::IppProxy&)> falha;
  } casos[] = {
      {"refused",
       [](auto& p) {
         p.answerWith(kCupsGetDefault, IPP_STATUS_ERROR_SERVICE_UNAVAILABLE,
                      "O padrão está em manutenção.");
       }},
      {"its connection dropped", [](auto& p) { p.dropAfter(1); }},
  };
  fila("add", QStringLiteral("etiquetas-a"));
  fila("add", QStringLiteral("etiquetas-z"));
  ASSERT_TRUE(agenda({"default", pasta(), kPdf}));
  qunsetenv("LPDEST");
  qunsetenv("PRINTER");
  int impressos = 0;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    janela_.reset();
    auto& proxy = por_proxy();
    caso.falha(proxy);
    printers::installBackend(std::make_unique<SystemPrinterBackend>());
    QElapsedTimer relogio;
    relogio.start();
    abre();
    EXPECT_LT(relogio.elapsed(), kGuardaMs);
    const QString vistos = pedidos_vistos();
    EXPECT_EQ(vistos, QStringLiteral("4002 4001"));
    EXPECT_EQ(c().CMBPRINTER->count(), 0) << vistos.toStdString();
    EXPECT_EQ(c().CMBPRINTER->currentText(), QString());
    proxy.passAll();
    const auto clique = std::chrono::steady_clock::now();
    carrega(kPedido, kTipoFrenteCaixa);
    c().txtnumero[0]->setText("1");
    mensagens_.clear();
    imprime();
    nenhuma_mensagem();
    EXPECT_TRUE(visto_desde(proxy, kCupsGetDefault, clique)) << pedidos_vistos().toStdString();
    EXPECT_EQ(c().CMBPRINTER->currentText(), kPdf);
    EXPECT_EQ(janela().estado().lblprinterdefault, kPdf);
    sem_proxy();
    ++impressos;
    const auto jobs = trabalhos_de();
    EXPECT_EQ(jobs.size(), static_cast<size_t>(impressos));
    EXPECT_EQ(trabalhos_de(kPdf).size(), static_cast<size_t>(impressos));
  }
}

// A queue whose jobs need a password: the prompt answered with none, the operator is told the
// scheduler asked for a password, not that it did not answer, and nothing is printed.
TEST_F(FalhaNaFila, FilaQuePedeSenhaAvisaSemImprimir) {
  const QString fechada = QStringLiteral("etiquetas-senha");
  fila("add-password", fechada);
  abre_na_fila(kTipoFrenteCaixa);
  c().CMBPRINTER->setCurrentText(fechada);
  ASSERT_EQ(c().CMBPRINTER->currentText(), fechada);
  const SemSenha semSenha;
  imprime();
  ASSERT_GE(semSenha.pedidas(), 1);
  EXPECT_LT(semSenha.desdeAPrimeira().elapsed(), kGuardaMs);
  um_aviso(
      "Não foi possível imprimir na impressora etiquetas-senha: o serviço de impressão (CUPS) "
      "pediu uma senha que não foi dada.");
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
}

// Two copies of the program under one user on one queue: one's create goes unanswered while
// the other is still sending its job, which has no document until its last byte arrives. The
// first copy's next click cancels nothing of the other's: its labels print.
TEST_F(FalhaNaFila, OutraCopiaEnviandoNaoPerdeOTrabalho) {
  abre_na_fila(kTipoFrenteCaixa);
  imprime();
  nenhuma_mensagem();
  const auto feitos = trabalhos_de(kPdf);
  ASSERT_EQ(feitos.size(), 1u);
  QFile documento(QDir(pasta()).filePath(
      QStringLiteral("spool/d%1-001").arg(feitos.front().id, 5, 10, QLatin1Char('0'))));
  ASSERT_TRUE(documento.open(QIODevice::ReadOnly));
  const QByteArray pdf = documento.readAll();
  ASSERT_GT(pdf.size(), 2);

  // The other copy, straight to the scheduler: its job made, half its document sent.
  http_t* outra = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                               30000, nullptr);
  ASSERT_NE(outra, nullptr);
  const int dela = cupsCreateJob(outra, kPdf.toUtf8().constData(), "Etiquetas", 0, nullptr);
  ASSERT_GT(dela, 0);
  ASSERT_EQ(
      cupsStartDocument(outra, kPdf.toUtf8().constData(), dela, "etiquetas", CUPS_FORMAT_PDF, 1),
      HTTP_STATUS_CONTINUE);
  const qsizetype metade = pdf.size() / 2;
  ASSERT_EQ(cupsWriteRequestData(outra, pdf.constData(), static_cast<size_t>(metade)),
            HTTP_STATUS_CONTINUE);

  por_proxy().hold(kCreateJob);
  mensagens_.clear();
  imprime();
  um_aviso(kSemResposta);
  sem_proxy();
  mensagens_.clear();
  imprime();
  nenhuma_mensagem();

  ASSERT_EQ(cupsWriteRequestData(outra, pdf.constData() + metade,
                                 static_cast<size_t>(pdf.size() - metade)),
            HTTP_STATUS_CONTINUE);
  EXPECT_EQ(cupsFinishDocument(outra, kPdf.toUtf8().constData()), IPP_STATUS_OK)
      << cupsLastErrorString();
  httpClose(outra);
  EXPECT_NE(estado_do_trabalho(dela), IPP_JSTATE_CANCELED);
  int vivos = 0;
  for (const Trabalho& job : trabalhos_de(kPdf)) vivos += job.estado != IPP_JSTATE_CANCELED;
  EXPECT_EQ(vivos, 3);
}

// A print server that pauses inside every answer, after its head and inside its body, for less
// than the bound: the click prints every page, with no message. So does one whose every answer
// comes in two halves, its head 0.6 of the bound after the request and its body as long after
// the head: each gap within the bound, the whole answer past it; one whose every head comes in
// pieces of 32 bytes 0.3 of the bound apart, over more than the bound; one whose heads come so
// and whose bodies come 0.6 of the bound after them; one whose body pauses as long after its
// first bytes, 1.2 bounds after its head with nothing but its body meanwhile; and one whose every
// answer, head and body, comes in pieces of 256 bytes 0.3 of the bound apart, the list's body
// (over a KB) over more than the bound. Across a network and on the local socket alike: an
// answer's bytes are the scheduler's on both, its body's as its head's.
TEST_F(FalhaNaFila, ServidorQuePausaDentroDasRespostasImprime) {
  constexpr auto kMeio = kResposta * 6 / 10;
  constexpr auto kPingo = kResposta * 3 / 10;
  const struct {
    const char* caso;
    bool rede;
    std::chrono::milliseconds atraso, depoisDoCabecalho, noCorpo;
    qsizetype pingos = 0;  // bytes a piece, where answers come in pieces
    bool soCabecalhos = true;
  } casos[] = {
      {"network, pauses inside",
       true,
       {},
       std::chrono::milliseconds(400),
       std::chrono::milliseconds(400)},
      {"network, in two halves", true, kMeio, kMeio, {}},
      {"local socket, in two halves", false, kMeio, kMeio, {}},
      {"network, heads in pieces", true, {}, {}, {}, 32},
      {"local socket, heads in pieces", false, {}, {}, {}, 32},
      {"local socket, heads in pieces, then a pause", false, {}, kMeio, {}, 32},
      {"local socket, pauses after the head and inside the body", false, {}, kMeio, kMeio},
      {"local socket, heads and bodies in pieces", false, {}, {}, {}, 256, false},
  };
  abre_na_fila(kTipoFrenteCaixa);
  // The click's questions together take longer than their ceiling, which is not what is tested.
  scheduler::setRoundTime(std::chrono::milliseconds(kGuardaMs));
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    // Each row's job is the one it adds, whatever an earlier row did.
    const size_t antes = trabalhos_de(kPdf).size();
    auto& proxy = caso.rede ? por_proxy_na_rede() : por_proxy();
    proxy.delayAnswers(caso.atraso);
    proxy.pauseAfterHead(caso.depoisDoCabecalho);
    if (caso.noCorpo.count() > 0) proxy.pauseInBody(100, caso.noCorpo);
    if (caso.pingos > 0) proxy.trickleAnswers(caso.pingos, kPingo, caso.soCabecalhos);
    const QString vistos = imprime_pela_proxy_sem_aviso();
    const auto jobs = trabalhos_de(kPdf);
    EXPECT_EQ(jobs.size(), antes + 1) << vistos.toStdString();
    EXPECT_EQ(trabalhos()[kRaw], 0);
    if (jobs.size() == antes + 1) {
      EXPECT_GT(jobs.back().kbytes, 0);
    }
  }
}

// A print server on a slow link reads the document far slower than the ceiling allows for a
// click's questions: it still prints once, the window painting and the progress moving
// meanwhile, and taking no click.
// The same with Cancelar pressed halfway: nothing prints, and no job is left.
TEST_F(FalhaNaFila, DocumentoLentoImprimeEPodeSerCancelado) {
  abre_na_fila(kTipoFrenteCaixa);
  // 27 pages, about 150 KB: more than the connection holds in its buffers.
  c().txtnumero[0]->setText("27");
  c().txtnumero[1]->setText("27");
  // The link stalls now and then for longer than the tests' usual bound: this one is closer
  // to the program's. The ceiling is far shorter than the document's flow.
  scheduler::setAnswerTime(std::chrono::milliseconds(3000));
  scheduler::setRoundTime(std::chrono::milliseconds(4000));
  auto& proxy = por_proxy_na_rede();
  proxy.readRequestsAt(5 * 1024);
  {
    // The print button clicked again during the wait prints nothing more.
    const Espia espia(*janela_, false, c().cmd_printacessorio);
    const auto clique = std::chrono::steady_clock::now();
    imprime();
    // Longer than the ceiling of a click's questions: the document's flow is not counted.
    const qint64 levou = ms_desde(inicio_da_espera(clique));
    EXPECT_GT(levou, scheduler::roundTime().count());
    EXPECT_LT(levou, 4 * kGuardaMs);
    nenhuma_mensagem();
    EXPECT_GT(espia.pinturas(), 5);
    EXPECT_GE(espia.passos(), 3u);
  }
  const auto impresso = trabalhos_de(kPdf);
  ASSERT_EQ(impresso.size(), 1u);
  EXPECT_GT(impresso.front().kbytes, 120);

  mensagens_.clear();
  {
    const Espia espia(*janela_, true);
    imprime();
    EXPECT_TRUE(espia.cancelado());
  }
  parada_pelo_operador(2);
}

// Drawing and measuring on a queue's printer asks the scheduler nothing, even the first time:
// only the hand-over does, on the program's own connection.
TEST_F(FalhaNaFila, DesenharNumaFilaNaoPerguntaNadaAoServico) {
  // The start's read of the printers, which is the program's own question.
  printers::read();
  auto& proxy = por_proxy();
  // A question would fail at once, and be seen, rather than block the drawing until the test
  // runner's own time-out.
  proxy.dropNewRequests(true);
  // Every thread's libcups, not only this one's, reaches the scheduler through the proxy.
  qputenv("CUPS_SERVER", proxy.serverName().toLocal8Bit());
  QElapsedTimer relogio;
  relogio.start();
  {
    QtPrinter impressora(kPdf);
    impressora.setScaleMode(ScaleMode::Millimeters);
    EXPECT_GT(impressora.dotsPerInch(), 0);
    EXPECT_GT(impressora.textWidth(QStringLiteral("Etiquetas")), 0);
    impressora.print(QStringLiteral("Etiquetas"));
    impressora.newPage();
    impressora.print(QStringLiteral("Etiquetas"));
  }
  qputenv("CUPS_SERVER", QDir(pasta()).filePath("cups.sock").toLocal8Bit());
  EXPECT_LT(relogio.elapsed(), kGuardaMs);
  EXPECT_EQ(pedidos_vistos(), QString());
}

// The colour spaces of the pictures of a spooled document, as pdfimages lists them.
QStringList cores_das_figuras(int trabalho) {
  const QString documento =
      QDir(QStringLiteral(CUPS_FALHAS_DIR))
          .filePath(QStringLiteral("spool/d%1-001").arg(trabalho, 5, 10, QLatin1Char('0')));
  const auto saida = testtools::run(QStringLiteral("pdfimages"), {"-list", documento});
  EXPECT_TRUE(saida) << "pdfimages";
  QStringList cores;
  // "page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio"
  for (const QByteArray& linha : saida.value_or(QByteArray()).split('\n').mid(2)) {
    const QList<QByteArray> campos = linha.simplified().split(' ');
    if (campos.size() > 5) cores << QString::fromLatin1(campos.at(5));
  }
  cores.removeDuplicates();
  return cores;
}

// A queue that prints no colour gets its document drawn in grey, as Qt's own queue printing
// drew it; one that prints colour, in colour.
TEST_F(FalhaNaFila, FilaSemCorRecebeODocumentoEmCinza) {
  abre_na_fila(kTipoFrenteCaixa);
  imprime();
  c().CMBPRINTER->setCurrentText(kRaw);
  imprime();
  nenhuma_mensagem();
  const auto pdf = trabalhos_de(kPdf);
  const auto raw = trabalhos_de(kRaw);
  ASSERT_EQ(pdf.size(), 1u);
  ASSERT_EQ(raw.size(), 1u);
  EXPECT_EQ(cores_das_figuras(pdf.front().id), QStringList{"rgb"});
  EXPECT_EQ(cores_das_figuras(raw.front().id), QStringList{"gray"});
}

// Print servers that never answer in time, each met at the first click since the start and
// said within a few times the bound, whatever libcups is doing then; the next click, with the
// server back, prints once:
TEST_F(FalhaNaFila, ServidorSilenciosoAvisaEmSegundos) {
  // The conversation the window gave up on ends soon after, its connection shut down, but
  // where libcups is making a connection again inside a request: that one is libcups's own
  // (half a minute), which nothing of the program's can cut short.
  const struct {
    const char* caso;
    std::function<void(testtools::IppProxy&)> falha;
    bool terminaLogo;
  } casos[] = {
      // every answer twice the bound late;
      {"answers late", [](auto& p) { p.delayAnswers(2 * kResposta); }, true},
      // the server leaves the network at the click: the list read's connection gets no answer,
      // and the one libcups makes again inside that read (with its own half-minute bound) is
      // never taken;
      {"gone from the network",
       [](auto& p) {
         p.holdAfter(0);
         QTimer::singleShot(kResposta / 2, [&p] { p.stopAccepting(); });
       },
       false},
      // silence right after the click's list read (its two requests): nothing about the queue
      // is asked anywhere else meanwhile;
      {"silent after the list read", [](auto& p) { p.holdAfter(2); }, true},
      // every connection dropped at its request after the list read.
      {"connections dropped after the list read", [](auto& p) { p.dropAfter(2); }, true},
  };
  int impressos = 0;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    printers::installBackend(std::make_unique<SystemPrinterBackend>());
    abre_na_fila(kTipoFrenteCaixa);
    auto& proxy = por_proxy_na_rede();
    caso.falha(proxy);
    imprime_sem_resposta();
    if (caso.terminaLogo) {
      EXPECT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kDitoEmMs)));
    }
    proxy.passAll();
    ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
    mensagens_.clear();
    imprime();
    nenhuma_mensagem();
    ++impressos;
    const QString vistos = pedidos_vistos();
    sem_proxy();
    int vivos = 0;
    for (const Trabalho& job : trabalhos_de(kPdf))
      vivos += job.estado != IPP_JSTATE_CANCELED && job.kbytes > 0;
    EXPECT_EQ(vivos, impressos) << vistos.toStdString();
  }
}

// A server that trickles every answer, each piece well within the bound: the click's questions
// meet the ceiling, the operator is told, and nothing prints. With the ceiling the program sets
// itself, eight bounds, a server that trickles the click's first answer a byte every 0.3 of the
// bound (never silent) holds the operator until that ceiling and no longer: the operator is told
// no sooner than eight bounds after the click, and within a second and a half of eight bounds
// after the server had the click's first request.
TEST_F(FalhaNaFila, RespostasAosPingosParamNoTeto) {
  const struct {
    const char* caso;
    std::chrono::milliseconds teto;  // zero: the program's own
    qsizetype bytes;                 // a piece of every answer
    std::chrono::milliseconds passo;
    qint64 ditoEmMs;  // from the start of the wait, at most
  } casos[] = {
      {"the ceiling shortened to 3 s, 64 bytes every 100 ms", std::chrono::milliseconds(3000), 64,
       std::chrono::milliseconds(100), 4 * 3000},
      {"the program's own ceiling, a byte every 0.3 of the bound",
       {},
       1,
       kResposta * 3 / 10,
       8 * kResposta.count() + 1500},
  };
  abre_na_fila(kTipoFrenteCaixa);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    scheduler::setRoundTime(caso.teto);
    por_proxy_na_rede().trickleAnswers(caso.bytes, caso.passo);
    mensagens_.clear();
    const auto clique = std::chrono::steady_clock::now();
    imprime();
    const auto dito = std::chrono::steady_clock::now();
    const auto ms = [](auto de, auto ate) {
      return std::chrono::duration_cast<std::chrono::milliseconds>(ate - de).count();
    };
    EXPECT_GE(ms(clique, dito), scheduler::roundTime().count());
    EXPECT_LT(ms(inicio_da_espera(clique), dito), caso.ditoEmMs);
    um_aviso(kSemResposta);
    // The conversation the window gave up on ends soon, and asked nothing more once it had.
    ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kDitoEmMs)));
    for (const auto& r : proxy_->requests())
      EXPECT_LT(r.seenAt, dito) << std::hex << r.operation << " " << pedidos_vistos().toStdString();
    sem_proxy();
    for (const Trabalho& job : trabalhos_de(kPdf))
      EXPECT_FALSE(job.estado != IPP_JSTATE_CANCELED && job.kbytes > 0) << job.id;
  }
}

// The scheduler's own words for an error of its own, an internal one included (a spool folder
// full, say), never "it did not answer".
TEST_F(FalhaNaFila, ErroInternoDoServicoComASuaMensagem) {
  abre_na_fila(kTipoFrenteCaixa);
  por_proxy().answerWith(kCreateJob, IPP_STATUS_ERROR_INTERNAL,
                         "Unable to rename job document file.");
  imprime();
  um_aviso(
      QStringLiteral("Não foi possível imprimir na impressora etiquetas-pdf: Unable to "
                     "rename job document file."));
  sem_proxy();
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
}

}  // namespace
