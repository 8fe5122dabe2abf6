// The run's process-wide state: one record of every setting, host
// attribute, current text, pick and file that the filter keeps from record
// to record, and its one instance. RunState{} is a full reset to the values
// a run starts with.
#pragma once

class TextIn;
class TextOut;

// The most records an exchange file may hold. The code and the tests take
// it from here (bench/run.sh reads it from this line); prose states it by
// hand in README.md ("Files"), CONTRIBUTING.md ("The benchmark"),
// docs/USAGE-windows.txt (exit status 1: "MAX=150000", "150,000") and
// docs/USAGE-windows-ja.txt (exit status 1: "MAX=150000", "15 万行"), and
// the snapshot tests/cases/trace_level5/stdout, which refresh_cases makes.
constexpr unsigned int kLineLimit = 150000;

struct RunState {
    // Settings from the command line
    int isTest = 0;      // trace level 0 to 6; 0 hands the output back
    double ANGLE = 10.0; // degrees
    double Amp = 1.0;
    int iBOKE = 3;
    int iGRAY = 3;
    int iDivN = 2;
    int exiro = 0;
    int exsyu = 0;
    int iPEN1 = 3;
    int iPEN2 = 1;
    int iMode = 1;
    int isNUM = 0;
    int iOFFSET = 2;
    int isSunpo = 0;
    int iMOJI_w = 5;

    // Fixed settings and constants
    int isHD = 1;                   // copy attribute records, answer "hq" with "hd"
    int HPmax = 3;                  // highest pick number stored in PX, PY
    double PAI = 3.141592653589793; // the double nearest to pi

    // Host attributes, current value
    int GROUP = 0;
    int LAYER = 0;
    int TYPE = 1;
    int COLOR = 1;
    int TENS = 1;
    int MOJIS = 1; // character size number; 0 after "cn0"

    // Host attributes, first seen; 20 (MOJIWi -20) means not seen yet
    int GROUPi = 20;
    int LAYERi = 20;
    int TYPEi = 20;
    int COLORi = 20;
    int TENSi = 20;
    int MOJISi = 20;
    double MOJIWi = -20.0; // only above 0 is it written back
    double MOJIHi = 20.0;
    double MOJIDi = 20.0;
    int MOJICi = 20;

    // Character sizes by number; only entry 0, the free size, is used
    double MOJI_W[11] = {};
    double MOJI_H[11] = {};
    double MOJI_D[11] = {};
    int MOJI_C[11] = {};

    // Current text record
    char MOJI_head[3] = {'c', 'h', 0};
    double ChX = 0.0; // start point
    double ChY = 0.0;
    double ChDX = 0.0; // baseline vector, start to end
    double ChDY = 0.0;
    unsigned char ChSTR0[261] = {}; // bytes after the opening quote
    unsigned char ChSTR[232] = {};  // the text proper

    // Pick
    double HPOINTx = 0.0; // last pick on a text or a line
    double HPOINTy = 0.0;
    int iPOINT = 0;    // number of the last pick record
    int iPOINTcnt = 0; // pick records read
    double PX[4] = {}; // other picks, by pick number 0 to HPmax
    double PY[4] = {};

    // Last line segment
    double ILINEx1 = 0.0;
    double ILINEy1 = 0.0;
    double ILINEx2 = 0.0;
    double ILINEy2 = 0.0;

    // Files
    TextIn* fp = nullptr;   // the exchange file
    TextOut* fpw = nullptr; // the scratch file, the output

    // Trace: 1 after "hq", 2 after a pick on a text or line, 3 after a segment
    int stepcnt = 0;
};

extern RunState run;
