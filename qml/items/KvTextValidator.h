#pragma once
// The input boxes' validator: a QRegExpValidator whose e-mail patterns (one address, and addresses
// each ended by ';') are checked by a one-pass scanner instead of the regular-expression engine.
//
//   import Kesl2.Items 1.0
//   KvTextValidator { regExp: KvInputBoxStyle.inputRegExpList[style] }
//
// The engine keeps every partial way through those patterns alive at each character and tests the
// wide character classes again for each of them: a few microseconds a keystroke on a long text,
// where a validator is asked again for the whole text at every key. The scanner reads each
// character once and answers what the engine answers (Acceptable, Intermediate, or Invalid with
// the position at the end). Any other pattern, and the e-mail ones with other options, go to the
// engine as before.

#include <QRegExpValidator>

class KvTextValidator : public QRegExpValidator
{
    Q_OBJECT
public:
    explicit KvTextValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

private:
    enum class Form { Pattern, Address, AddressList };
    void choose();

    Form m_form = Form::Pattern;
};
