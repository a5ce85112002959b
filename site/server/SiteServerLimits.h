#pragma once
// What the server's request handlers share: the largest answers they give and the rights they check.

// The search views ask for at most this many results (and count up to it).
constexpr int kMostResults = 5000;
// The user-management plug-in's alarm-operation right: without it no alarm is listed, changed or muted.
constexpr int kAlarmOperation = 3;
