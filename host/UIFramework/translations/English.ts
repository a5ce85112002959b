<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The user interface is written in English: its texts are their own translation. This file gives
     the English .qm that the host loads when English is chosen (the default); it holds the language's
     own name, because Qt reports an empty translation as not installed. -->
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>UIFramework</name>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
</context>
</TS>
