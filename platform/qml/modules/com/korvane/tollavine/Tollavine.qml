import QtQuick 2.15

// The transaction fields the point-of-sale plug-in sorts a search by.
QtObject {
    enum TransactionField {
        TransactionField_Time = 0,
        TransactionField_No = 1,
        TransactionField_Total = 2,
        TransactionField_POSName = 3
    }
}
