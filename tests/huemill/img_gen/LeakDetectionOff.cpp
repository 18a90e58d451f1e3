// Mesa's driver leaves blocks behind that LeakSanitizer can only attribute
// to an unloaded module, which no suppression can name: leak detection is
// off for this binary alone (AddressSanitizer's other checks stay on).
extern "C" int __lsan_is_turned_off() { return 1; }
