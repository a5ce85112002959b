<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>QObject</name>
    <message>
        <source>Motion detection</source>
        <translation>Bewegungserkennung</translation>
    </message>
</context>
</TS>
