<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fa_IR">
<context>
    <name>translation_check</name>
    <message>
        <source>Hello</source>
        <translation>سلام</translation>
    </message>
</context>
<context>
    <name>TranslationTest</name>
    <message>
        <source>Hello</source>
        <translation>سلام</translation>
    </message>
</context>
</TS>
