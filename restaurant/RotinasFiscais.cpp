#include "restaurant/RotinasFiscais.h"
#include "base/Erros.h"
#include "base/Mensagem.h"
#include "base/UnitDM.h"
#include "finance/DespesasAvulsas.h"
#include "platform/ImpressoraFiscal.h"
#include "stays/EntregaFiscal.h"

#include <QRegularExpression>
#include <algorithm>

void Analisa_iRetorno(int iRetorno)
{
    struct Retorno {
        int codigo;
        bool erro; // "Erro" with the error icon; otherwise "Atenção", information icon
        const char *texto;
    };
    static const Retorno tabela[] = {
        {0, true, "Erro de Comunicação !"},
        {-1, true, "Erro de Execução na Função. Verifique!"},
        {-2, true, "Parâmetro Inválido !"},
        {-3, false, "Alíquota não programada !"},
        {-4, false, "Arquivo BemaFI32.INI não encontrado. Verifique!"},
        {-5, true, "Erro ao Abrir a Porta de Comunicação"},
        {-6, false, "Impressora Desligada ou Desconectada"},
        {-7, false, "Banco Não Cadastrado no Arquivo BemaFI32.ini"},
        {-8, true, "Erro ao Criar ou Gravar no Arquivo Retorno.txt ou Status.txt"},
        {-18, false, "Não foi possível abrir arquivo INTPOS.001 !"},
        {-19, false, "Parâmetro diferentes !"},
        {-20, false, "Transação cancelada pelo Operador !"},
        {-21, false, "A Transação não foi aprovada !"},
        {-22, false, "Não foi possível terminal a Impressão !"},
        {-23, false, "Não foi possível terminal a Operação !"},
        {-24, false, "Forma de pagamento não programada."},
        {-25, false, "Totalizador não fiscal não programado."},
        {-26, false, "Transação já Efetuada !"},
        {-28, false, "Não há Informações para serem Impressas !"},
    };
    // What the printer said beside the code (its state damaged, another
    // program holding it) follows the table's text.
    const QString motivo = ImpressoraFiscal_UltimaFalha();
    for (const Retorno &r : tabela) {
        if (r.codigo != iRetorno)
            continue;
        const QString texto = QString::fromUtf8(r.texto) + (motivo.isEmpty() ? QString() : QStringLiteral("\n\n") + motivo);
        if (r.erro)
            Mensagem::mostrar(Mensagem::Tipo::Erro, texto, Mensagem::Ok, Mensagem::Ok, QStringLiteral("Erro"));
        else
            Mensagem::mostrar(Mensagem::Tipo::Informacao, texto, Mensagem::Ok, Mensagem::Ok,
                              QStringLiteral("Atenção"));
        return;
    }
}

namespace RotinasFiscais {
namespace {

const QString kDiaria = QStringLiteral("DIÁRIA");
const QString kConsumo = QStringLiteral("CONSUMO");

LinhaCupom linhaDe(const Linha &r)
{
    LinhaCupom l;
    l.chave = r.inteiro(QStringLiteral("CHAVE"));
    l.idPs = r.inteiro(QStringLiteral("ID_P_S"));
    l.qtd = r.inteiro(QStringLiteral("QTD"));
    l.valorUnit = r.dinheiro(QStringLiteral("VALOR_UNIT"));
    l.comanda = r.inteiro(QStringLiteral("COMANDA"));
    l.usuario = r.texto(QStringLiteral("USUARIO"));
    l.data = r.data(QStringLiteral("DATA"));
    l.hora = r.hora(QStringLiteral("HORA"));
    l.pago = r.texto(QStringLiteral("PAGO"));
    l.idEntrada = r.inteiro(QStringLiteral("ID_ENTRADA"));
    l.taxa = r.dinheiro(QStringLiteral("TAXA"));
    l.diaria = r.texto(QStringLiteral("DIARIA"));
    l.hospedes = r.inteiro(QStringLiteral("HOSPEDES"));
    l.descricaoProduto = r.texto(QStringLiteral("DESCRICAO"));
    return l;
}

// Consumption lines of a stay; `soDiarias`: only the nights charged as
// consumption (DIARIA "S").
QList<LinhaCupom> consumoIndividual(ConexaoBanco &conexao, qint64 estadia, bool soDiarias)
{
    QString sql = QStringLiteral(
        "SELECT D.ID_DESPESA_UH AS CHAVE, D.ID_P_S, D.QTD, D.VALOR_UNIT, D.COMANDA, D.USUARIO, D.DATA, D.HORA, "
        "D.PAGO, D.ID_ENTRADA, D.TAXA, D.DIARIA, 0 AS HOSPEDES, PS.DESCRICAO "
        "FROM DESPESA_UH D LEFT JOIN PRODUTOS_SERVICOS PS ON PS.ID_P_S = D.ID_P_S "
        "WHERE D.ID_ENTRADA = ?");
    Valores v{estadia};
    if (soDiarias)
        sql += QStringLiteral(" AND D.DIARIA = 'S'");
    QList<LinhaCupom> l;
    for (const Linha &r : conexao.lerTodas(sql, v))
        l.append(linhaDe(r));
    return l;
}

QList<LinhaCupom> noites(ConexaoBanco &conexao, qint64 estadia)
{
    QList<LinhaCupom> l;
    for (const Linha &r : conexao.lerTodas(
             QStringLiteral("SELECT ID_OCUPACAO AS CHAVE, 0 AS ID_P_S, 1 AS QTD, VALOR AS VALOR_UNIT, 0 AS COMANDA, "
                            "'SISTEMA' AS USUARIO, DATA, ID_ENTRADA, QTD AS HOSPEDES "
                            "FROM OCUPACAO WHERE ID_ENTRADA = ?"),
             {estadia})) {
        LinhaCupom n = linhaDe(r);
        n.pago = QStringLiteral("N");
        n.diaria = QStringLiteral("S");
        l.append(n);
    }
    return l;
}

// One summary line of a stay's consumption (none when it has no line).
QList<LinhaCupom> resumoConsumo(ConexaoBanco &conexao, qint64 estadia)
{
    const Linha r = conexao.ler(
        QStringLiteral("SELECT COUNT(*) AS LINHAS, SUM(QTD * VALOR_UNIT) AS TOTAL FROM DESPESA_UH WHERE ID_ENTRADA = ?"),
        {estadia});
    if (r.inteiro(QStringLiteral("LINHAS")) == 0)
        return {};
    LinhaCupom l;
    l.idPs = 0;
    l.qtd = 1;
    l.valorUnit = r.dinheiro(QStringLiteral("TOTAL"));
    l.usuario = QStringLiteral("SISTEMA");
    l.data = QDate(2000, 1, 1);
    l.hora = QTime(0, 0);
    l.pago = QStringLiteral("N");
    l.idEntrada = estadia;
    l.diaria = QStringLiteral("N");
    return {l};
}

void ordenar(QList<LinhaCupom> &l)
{
    std::stable_sort(l.begin(), l.end(), [](const LinhaCupom &a, const LinhaCupom &b) {
        const QTime ha = a.hora.isValid() ? a.hora : QTime(0, 0);
        const QTime hb = b.hora.isValid() ? b.hora : QTime(0, 0);
        if (a.data != b.data)
            return a.data < b.data;
        return ha < hb;
    });
}

QString campoFechamento(const QString &rotulo, const QString &texto)
{
    return (rotulo + texto).leftJustified(48, QLatin1Char(' '), true);
}

// The printer's serial number, those it had before its state could be
// another's too (the records made then name it so), and those of this
// machine's printers that left their folder (whose coupons are asked about
// here).
struct SerieImpressora {
    QString serie;
    QStringList anteriores, retiradas;
};
// Read from the printer (the earlier ones only with `anterior`), quietly:
// the printer's return code.
int lerSerie(SerieImpressora &s, bool anterior)
{
    int rc = ImpressoraFiscal_NumeroSerie(s.serie);
    if (rc == 1 && anterior)
        rc = ImpressoraFiscal_SeriesAnteriores(s.anteriores);
    if (rc == 1 && anterior)
        rc = ImpressoraFiscal_SeriesRetiradas(s.retiradas);
    s.serie = s.serie.trimmed();
    return rc;
}
// The same, its message shown and nothing when the printer did not say.
std::optional<SerieImpressora> serieDaImpressora(bool anterior = true)
{
    SerieImpressora s;
    const int rc = lerSerie(s, anterior);
    Analisa_iRetorno(rc);
    if (rc != 1)
        return std::nullopt;
    return s;
}

// The coupon as the boxes name it to be checked: " COO 000012 da impressora
// SF...", its number only when known.
QString cupomNaImpressora(qint64 coo, const QString &serie)
{
    return (coo > 0 ? QStringLiteral(" COO ") + EntregaFiscal::textoCoo(coo) : QString())
           + QStringLiteral(" da impressora ") + serie;
}

} // namespace

QString LinhaCupom::descricao() const
{
    if (idPs == 0)
        return diaria == QLatin1String("S") ? kDiaria : kConsumo;
    // A product no longer on file still prints as consumption.
    return descricaoProduto.trimmed().isEmpty() ? kConsumo : descricaoProduto;
}

QList<LinhaCupom> linhasHospedagens(ConexaoBanco &conexao, const QList<qint64> &estadias, bool agrupado, Escolha escolha)
{
    QList<LinhaCupom> l;
    for (qint64 e : estadias) {
        const bool comNoites = escolha != Escolha::ApenasConsumos;
        const bool comConsumo = escolha != Escolha::ApenasDiarias;
        // Grouped, the consumption summary counts every line of the stay;
        // individually "Apenas Consumos" is every line as well, and "Apenas
        // Diárias" the lines charged as nights.
        if (agrupado) {
            if (comConsumo)
                l += resumoConsumo(conexao, e);
        } else {
            l += consumoIndividual(conexao, e, escolha == Escolha::ApenasDiarias);
        }
        if (comNoites)
            l += noites(conexao, e);
    }
    ordenar(l);
    return l;
}

QList<LinhaCupom> linhasDespesaAvulsa(ConexaoBanco &conexao, TipoDespesaAvulsa tipo, qint64 idVenda)
{
    QList<LinhaCupom> l;
    if (tipo == TipoDespesaAvulsa::Individual) {
        for (const Linha &r : conexao.lerTodas(
                 QStringLiteral("SELECT D.ID_DESPESA_AVULSA AS CHAVE, D.ID_P_S, D.QTD, D.VALOR_UNIT, D.COMANDA, "
                                "D.USUARIO, D.DATA, D.HORA, D.TAXA, PS.DESCRICAO "
                                "FROM DESPESA_AVULSA D LEFT JOIN PRODUTOS_SERVICOS PS ON PS.ID_P_S = D.ID_P_S "
                                "WHERE D.ID_DESPESA_AVULSA = ?"),
                 {idVenda})) {
            LinhaCupom c = linhaDe(r);
            c.pago = QStringLiteral("S");
            c.diaria = QStringLiteral("N");
            c.valorUnit += c.valorUnit.percentual(c.taxa.centavos());
            l.append(c);
        }
    } else {
        for (const Linha &r : conexao.lerTodas(
                 QStringLiteral("SELECT I.ID_V_I_DESPESA_AVULSA AS CHAVE, I.ID_P_S, I.QTD, I.VALOR_UNIT, I.COMANDA, "
                                "V.USUARIO, V.DATA, V.HORA, I.TAXA, PS.DESCRICAO "
                                "FROM V_I_DESPESA_AVULSA I JOIN V_DESPESA_AVULSA V "
                                "ON V.ID_V_DESPESA_AVULSA = I.ID_V_DESPESA_AVULSA "
                                "LEFT JOIN PRODUTOS_SERVICOS PS ON PS.ID_P_S = I.ID_P_S "
                                "WHERE I.ID_V_DESPESA_AVULSA = ? ORDER BY I.ID_V_I_DESPESA_AVULSA"),
                 {idVenda})) {
            LinhaCupom c = linhaDe(r);
            c.pago = QStringLiteral("S");
            c.diaria = QStringLiteral("N");
            l.append(c);
        }
    }
    return l;
}

int formaDoMeio(int meio)
{
    // Dinheiro, Visa, Mastercard, Hipercard, Cheque (Pix goes with cheques).
    static const int formas[] = {0, 1, 1, 2, 2, 3, 4};
    return meio >= 0 && meio < 7 ? formas[meio] : 0;
}

std::optional<CupomVenda> cupomDespesaAvulsa(ConexaoBanco &conexao, TipoDespesaAvulsa tipo, qint64 idVenda)
{
    const auto r = DespesasAvulsas::recebimento(
        conexao, tipo == TipoDespesaAvulsa::Individual ? DespesasAvulsas::Tipo::Individual : DespesasAvulsas::Tipo::Varias,
        idVenda);
    if (!r)
        return std::nullopt;
    static_assert(DespesasAvulsas::kMeios == 7);
    CupomVenda c;
    c.linhas = linhasDespesaAvulsa(conexao, tipo, idVenda);
    c.recebido = r->devido;
    const Dinheiro diferenca = r->devido - subtotal(c.linhas, false);
    c.acrescimo = diferenca.centavos() > 0;
    c.ajuste = c.acrescimo ? diferenca : Dinheiro() - diferenca;
    for (int i = 0; i < DespesasAvulsas::kMeios; ++i) {
        const Dinheiro v = r->meios[size_t(i)];
        if (v.zero())
            continue;
        const int forma = formaDoMeio(i);
        auto p = std::find_if(c.pagamentos.begin(), c.pagamentos.end(),
                              [forma](const PagamentoCupom &x) { return x.forma == forma; });
        if (p == c.pagamentos.end())
            c.pagamentos.append({forma, v});
        else
            p->valor += v;
    }
    std::sort(c.pagamentos.begin(), c.pagamentos.end(),
              [](const PagamentoCupom &a, const PagamentoCupom &b) { return a.forma < b.forma; });
    return c;
}

QString aliquotaLinha(const LinhaCupom &l, const QString &aliquotaDiaria)
{
    return l.descricao() == kDiaria ? aliquotaDiaria : QStringLiteral("FF");
}

Dinheiro subtotal(const QList<LinhaCupom> &linhas, bool soSelecionadas)
{
    Dinheiro s;
    for (const LinhaCupom &l : linhas)
        if (!soSelecionadas || l.selecionada())
            s += l.valor();
    return s;
}

std::optional<qint64> lerDesconto(const QString &texto)
{
    return NumeroDigitado::ler(texto, 2, SinalDigitado::ZeroOuPositivo, VazioDigitado::Zero,
                               std::numeric_limits<qint64>::max())
        .valor;
}

std::optional<Dinheiro> totalCupom(Dinheiro sub, TipoDesconto tipo, const QString &desconto, QString *erro,
                                   bool acrescimo)
{
    const auto d = lerDesconto(desconto);
    if (!d) {
        if (erro)
            *erro = kMsgDescontoInvalido;
        return std::nullopt;
    }
    if (acrescimo) {
        if (tipo == TipoDesconto::Percentual && *d > 10000) {
            if (erro)
                *erro = kMsgAcrescimoPercentual;
            return std::nullopt;
        }
        return sub + (tipo == TipoDesconto::Percentual ? sub.percentual(*d) : Dinheiro::deCentavos(*d));
    }
    if (tipo == TipoDesconto::Percentual) {
        if (*d > 10000) {
            if (erro)
                *erro = kMsgDescontoPercentual;
            return std::nullopt;
        }
        return sub - sub.percentual(*d);
    }
    const Dinheiro valor = Dinheiro::deCentavos(*d);
    if (valor > sub) {
        if (erro)
            *erro = kMsgDescontoSubtotal;
        return std::nullopt;
    }
    return sub - valor;
}

QString mensagemFechamento(const QString &cpfCnpj, const QString &nome, const QString &endereco)
{
    QString m;
    if (!cpfCnpj.isEmpty())
        m += campoFechamento(QStringLiteral("CPF/CNPJ: "), cpfCnpj);
    if (!nome.isEmpty())
        m += campoFechamento(QStringLiteral("CLIENTE: "), nome);
    if (!endereco.isEmpty())
        m += campoFechamento(QStringLiteral("END.: "), endereco);
    return m + QString(48, QLatin1Char(' ')) + kDespedida;
}

QString nomeFormaPagamento(int indice)
{
    static const char *const nomes[] = {"Dinheiro", "Visa", "Mastercard", "Hipercard", "Cheque", "Duplicata"};
    if (indice < 0 || indice >= 6)
        return QStringLiteral("Dinheiro");
    return QString::fromLatin1(nomes[indice]);
}

std::optional<QDate> lerDataMemoria(const QString &texto)
{
    static const QRegularExpression formato(QStringLiteral(R"(^(\d{2})/(\d{2})/(\d{2})$)"));
    const auto m = formato.match(texto.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(2000 + m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QList<qint64> estadiasDoCupom(const QList<LinhaCupom> &linhas)
{
    QList<qint64> r;
    for (const LinhaCupom &l : linhas)
        if (l.idEntrada > 0 && !r.contains(l.idEntrada))
            r << l.idEntrada;
    std::sort(r.begin(), r.end());
    return r;
}

Resultado emitirCupom(ConexaoBanco &conexao, const DadosCupom &d)
{
    if (d.linhas.isEmpty()) {
        Mensagem::aviso(kMsgSemItens);
        return Resultado::SemItens;
    }
    // Everything the printer would refuse is refused here, before the coupon
    // opens: a half-printed coupon helps nobody.
    const Dinheiro sub = subtotal(d.linhas, false);
    QString erro;
    const auto total = totalCupom(sub, d.tipoDesconto, d.desconto, &erro, d.acrescimo);
    if (!total) {
        Mensagem::aviso(erro);
        return Resultado::Recusado;
    }
    Dinheiro pagos;
    for (const PagamentoCupom &p : d.pagamentos)
        pagos += p.valor;
    if (!d.pagamentos.isEmpty() && pagos != *total) {
        Mensagem::aviso(kMsgPagamentosTotal.arg(pagos.formatado(), total->formatado()));
        return Resultado::Recusado;
    }
    const qint64 desconto = *lerDesconto(d.desconto);
    if (d.tipoDesconto == TipoDesconto::Valor && desconto > kMaxValorCentavos) {
        Mensagem::aviso(kMsgValorDesconto.arg(Dinheiro::deCentavos(desconto).formatado()));
        return Resultado::Recusado;
    }
    for (int i = 0; i < d.linhas.size(); ++i) {
        const LinhaCupom &l = d.linhas.at(i);
        if (l.valorUnit.centavos() < 0 || l.valorUnit.centavos() > kMaxValorCentavos) {
            Mensagem::aviso(kMsgValorItem.arg(i + 1).arg(l.descricao(), l.valorUnit.formatado()));
            return Resultado::Recusado;
        }
        if (l.qtd < 1 || l.qtd > kMaxQuantidade) {
            Mensagem::aviso(kMsgQuantidadeItem.arg(i + 1).arg(l.descricao()).arg(l.qtd));
            return Resultado::Recusado;
        }
    }
    QList<PagamentoCupom> pagamentos = d.pagamentos;
    if (pagamentos.isEmpty())
        pagamentos.append({d.formaPagamento, *total});
    for (const PagamentoCupom &p : pagamentos)
        if (p.valor.centavos() > kMaxPagamentoCentavos) {
            Mensagem::aviso(kMsgValorPagamento.arg(p.valor.formatado()));
            return Resultado::Recusado;
        }
    if (d.valorVenda && *d.valorVenda != *total
        && !Mensagem::pergunta(kPerguntaTotalDiferente.arg(total->formatado(), d.valorVenda->formatado())))
        return Resultado::Desistiu;
    if (!Mensagem::pergunta(kPerguntaEmitir))
        return Resultado::Desistiu;

    const QString tipoDesconto = d.tipoDesconto == TipoDesconto::Percentual ? QStringLiteral("%") : QStringLiteral("$");

    // The printer and the database have no common commit: the stays are
    // recorded first, naming the printer, so a coupon is never printed
    // without its record, and the record says what became of the coupon.
    EntregaFiscal::RegistroCupom registro;
    QString serie; // the printer's, for a coupon of stays
    if (const QList<qint64> estadias = estadiasDoCupom(d.linhas); !estadias.isEmpty()) {
        const std::optional<SerieImpressora> lida = serieDaImpressora(false);
        if (!lida)
            return Resultado::Falhou;
        serie = lida->serie;
        QList<EntregaFiscal::EstadiaCupom> lista;
        for (qint64 e : estadias)
            lista.append({e, d.chavesVistas.value(e, 0)});
        try {
            registro = EntregaFiscal::registrarCupom(conexao, lista, serie);
        } catch (const std::exception &e) {
            const auto *banco = dynamic_cast<const ErroBanco *>(&e);
            Mensagem::erro(EntregaFiscal::kMsgCupomSemRegistro.arg(EntregaFiscal::textoFalhaRegistro(e))
                               + QStringLiteral("\n\n") + EntregaFiscal::kMsgNenhumCupom,
                           {}, banco ? detalheParaUsuario(*banco) : QString());
            return Resultado::NaoRegistrado;
        }
        if (!registro.recusa.isEmpty()) {
            Mensagem::aviso(registro.recusa + QStringLiteral("\n\n") + EntregaFiscal::kMsgNenhumCupom);
            return Resultado::NaoRegistrado;
        }
    }
    const bool comEstadias = !registro.chaves.isEmpty();
    // No coupon stands: the record taken back.
    auto liberar = [&conexao, &registro] {
        try {
            EntregaFiscal::desfazerRegistroCupom(conexao, registro);
        } catch (const std::exception &e) {
            Mensagem::erro(EntregaFiscal::kMsgRegistroNaoDesfeito.arg(EntregaFiscal::textoFalhaRegistro(e)));
        }
        return Resultado::Falhou;
    };

    int rc = Bematech_FI_AbreCupom(QString());
    Analisa_iRetorno(rc);
    // No coupon of ours was opened: cancelling now would cancel the last
    // good coupon.
    if (rc != 1)
        return liberar();

    qint64 coo = 0;        // the open coupon's number (coupons of stays)
    bool numerado = false; // and the record carries it
    auto desfazer = [&] {
        const int rcCancela = Bematech_FI_CancelaCupom();
        Analisa_iRetorno(rcCancela);
        if (rcCancela == 1) {
            Mensagem::info(kMsgCupomCancelado);
            return liberar();
        }
        if (!comEstadias)
            return Resultado::Falhou;
        // Neither finished nor cancelled: the coupon may stand, and so does
        // its record, not confirmed. A coupon the printer still holds open
        // is ours: its number goes into the record when it is not there yet.
        SituacaoImpressora impressora;
        const bool aberto = ImpressoraFiscal_Situacao(impressora) == 1 && !impressora.cupomAberto.isEmpty();
        if (coo == 0 && aberto)
            coo = impressora.cupomAberto.toLongLong();
        try {
            if (coo > 0 && !numerado)
                EntregaFiscal::numerarCupom(conexao, registro, coo);
        } catch (const std::exception &) {
            // The record stays as it was written: not confirmed.
        }
        Mensagem::aviso((aberto ? kMsgCupomIncertoAberto : kMsgCupomIncerto).arg(cupomNaImpressora(coo, serie)));
        return Resultado::Falhou;
    };

    if (comEstadias) {
        QString numero;
        rc = ImpressoraFiscal_NumeroCupom(numero);
        Analisa_iRetorno(rc);
        if (rc != 1)
            return desfazer();
        coo = numero.trimmed().toLongLong();
        // The number goes into the record before any item: whatever stops
        // the coupon from here on, its record names it.
        try {
            EntregaFiscal::numerarCupom(conexao, registro, coo);
            numerado = true;
        } catch (const std::exception &e) {
            Mensagem::erro(kMsgCupomSemNumero.arg(EntregaFiscal::textoCoo(coo), EntregaFiscal::textoFalhaRegistro(e)));
            return desfazer();
        }
    }

    for (const LinhaCupom &l : d.linhas) {
        const QString descricao = l.descricao();
        const QString aliquota = aliquotaLinha(l, d.aliquotaDiaria);
        rc = Bematech_FI_VendeItem(QString::number(l.codigo()).left(13), descricao.left(29), aliquota,
                                   QStringLiteral("F"), QString::number(l.qtd * 1000), 2, l.valorUnit.formatado(),
                                   tipoDesconto, QStringLiteral("0,00"));
        Analisa_iRetorno(rc);
        if (rc != 1)
            return desfazer();
    }
    rc = Bematech_FI_IniciaFechamentoCupom(d.acrescimo ? QStringLiteral("A") : QStringLiteral("D"), tipoDesconto,
                                           Dinheiro::deCentavos(desconto).formatado());
    Analisa_iRetorno(rc);
    if (rc != 1)
        return desfazer();
    for (const PagamentoCupom &p : pagamentos) {
        if (p.valor.zero())
            continue;
        rc = Bematech_FI_EfetuaFormaPagamento(nomeFormaPagamento(p.forma), p.valor.formatado());
        Analisa_iRetorno(rc);
        if (rc != 1)
            return desfazer();
    }
    rc = Bematech_FI_TerminaFechamentoCupom(mensagemFechamento(d.cpfCnpj, d.nome, d.endereco));
    Analisa_iRetorno(rc);
    if (rc != 1)
        return desfazer();
    if (comEstadias) {
        try {
            EntregaFiscal::confirmarCupom(conexao, registro, coo);
        } catch (const std::exception &e) {
            Mensagem::erro(kMsgCupomSemConfirmacao.arg(EntregaFiscal::textoCoo(coo), EntregaFiscal::textoFalhaRegistro(e)));
        }
    }
    return Resultado::Impresso;
}

namespace {

// The records of the coupon `coo` the printer cancelled marked, and the
// stays they free told; false when no record had that coupon.
bool marcarCancelado(ConexaoBanco &conexao, const SerieImpressora &serie, qint64 coo, bool aberto)
{
    QList<qint64> estadias;
    try {
        estadias = EntregaFiscal::cancelarCupom(conexao, serie.serie, coo, aberto, serie.anteriores);
    } catch (const std::exception &e) {
        Mensagem::erro(kMsgCancelamentoSemRegistro.arg(EntregaFiscal::textoCoo(coo), EntregaFiscal::textoFalhaRegistro(e)));
        return true;
    }
    if (estadias.isEmpty())
        return false;
    Mensagem::info(kMsgCupomCanceladoLibera.arg(EntregaFiscal::textoCoo(coo), EntregaFiscal::listaEstadias(estadias)));
    return true;
}

// The coupons not confirmed of the printer `serie`, settled by the clerk
// from the paper tape: called once the printer can no longer cancel them.
// Another printer's coupons are asked about only where that printer is, or
// was when it left its folder: on this machine.
void conferirPelaBobina(ConexaoBanco &conexao, const SerieImpressora &serie)
{
    QList<EntregaFiscal::CupomNaoConfirmado> cupons;
    try {
        cupons = EntregaFiscal::cuponsNaoConfirmados(conexao, serie.serie, serie.anteriores, serie.retiradas);
    } catch (const std::exception &e) {
        Mensagem::erro(kMsgConferenciaSemRegistro.arg(EntregaFiscal::textoFalhaRegistro(e)));
        return;
    }
    for (const EntregaFiscal::CupomNaoConfirmado &c : cupons) {
        const QString cupom = EntregaFiscal::nomeCupom(c.coo, c.serie);
        const QString estadias = EntregaFiscal::listaEstadias(c.estadias);
        const Mensagem::Botao resposta =
            Mensagem::mostrar(Mensagem::Tipo::Pergunta, kPerguntaConferirCupom.arg(cupom, estadias),
                              Mensagem::Sim | Mensagem::Nao | Mensagem::Cancelar, Mensagem::Cancelar);
        if (resposta != Mensagem::Sim && resposta != Mensagem::Nao)
            continue;
        const bool impresso = resposta == Mensagem::Sim;
        try {
            if (!EntregaFiscal::conferirCupom(conexao, c, impresso)) {
                Mensagem::aviso(kMsgConferenciaMudou.arg(cupom));
                continue;
            }
        } catch (const std::exception &e) {
            Mensagem::erro(kMsgConferenciaSemRegistro.arg(EntregaFiscal::textoFalhaRegistro(e)));
            return;
        }
        Mensagem::info((impresso ? kMsgConferidoImpresso : kMsgConferidoNaoImpresso).arg(cupom, estadias));
    }
}

// After a routine that leaves the last coupon beyond cancelling.
void conferirDepoisDaRotina(ConexaoBanco &conexao)
{
    SerieImpressora s;
    if (lerSerie(s, true) == 1)
        conferirPelaBobina(conexao, s);
}

} // namespace

void cancelarUltimoCupom(ConexaoBanco &conexao)
{
    if (!Mensagem::pergunta(kPerguntaCancelar))
        return;
    const std::optional<SerieImpressora> serie = serieDaImpressora();
    if (!serie)
        return;
    SituacaoImpressora impressora;
    int rc = ImpressoraFiscal_Situacao(impressora);
    Analisa_iRetorno(rc);
    if (rc != 1)
        return;
    // The printer's last document cancels a coupon whose records still count
    // (marking them failed then): they are marked now, and nothing more is
    // cancelled.
    if (!impressora.ultimoCancelado.isEmpty()
        && marcarCancelado(conexao, *serie, impressora.ultimoCancelado.toLongLong(), impressora.canceladoAberto))
        return;
    // The coupon the printer cancels is the open one, or else the last
    // document printed: its number ties it to the stays it carried.
    QString numero;
    rc = ImpressoraFiscal_NumeroCupom(numero);
    Analisa_iRetorno(rc);
    if (rc != 1)
        return;
    const qint64 coo = numero.trimmed().toLongLong();
    rc = Bematech_FI_CancelaCupom();
    Analisa_iRetorno(rc);
    // Nothing the printer can still cancel: a coupon it never confirmed is
    // settled from the paper tape.
    if (rc == -1)
        conferirPelaBobina(conexao, *serie);
    if (rc != 1 || coo <= 0)
        return;
    marcarCancelado(conexao, *serie, coo, !impressora.cupomAberto.isEmpty());
}

void leituraX(ConexaoBanco &conexao)
{
    const int rc = Bematech_FI_LeituraX();
    // Refused with a coupon open: the clerk is told why and what to do.
    SituacaoImpressora impressora;
    if (rc == -1 && ImpressoraFiscal_Situacao(impressora) == 1 && !impressora.cupomAberto.isEmpty()) {
        Mensagem::aviso(kMsgLeituraXCupomAberto.arg(impressora.cupomAberto));
        return;
    }
    Analisa_iRetorno(rc);
    if (rc == 1)
        conferirDepoisDaRotina(conexao);
}

void reducaoZ(ConexaoBanco &conexao)
{
    const int rc = Bematech_FI_ReducaoZ(QString(), QString());
    Analisa_iRetorno(rc);
    if (rc == 1)
        conferirDepoisDaRotina(conexao);
}

} // namespace RotinasFiscais
