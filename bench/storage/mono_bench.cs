// Mono's BinaryFormatter on the same records and values as NrbfBench.cpp, in memory.
// Prints "NAME RECORDS_PER_SECOND" per case, with the C++ benchmark's names.
// Compile as Assembly-CSharp.exe (the assembly name the game's files carry).
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public enum StoryStates { None = -5, PreForest = -2, Forest = -1, ForestKey = 0, HouseOne = 1, HouseTwo, HouseThree, HouseFour, HouseFive, HouseSix, HouseSeven, HouseEight, HouseNine, HouseTen, HouseEleven, HouseTwelfe, HouseThirteen, End = 15 }

[Serializable]
public class PrioGameData {
    public int currentLevel;
    public string currentPart;
    public bool virtualReality;
    public bool controllerSupport;
    public StoryStates storyToLoad = StoryStates.ForestKey;
    public int keysToKill;
    public bool hasKeySave;
}

[Serializable]
public class ObjSave {
    public int index;
    public bool isDone;
    public bool isActive;
    public ObjSave(int i, bool d, bool a) { index = i; isDone = d; isActive = a; }
}

[Serializable]
public class TheSaveGame {
    public List<ObjSave> iActs = new List<ObjSave>();
    public List<ObjSave> trigs = new List<ObjSave>();
}

static class Bench {
    static double seconds = 1.0;

    // Runs `body` in batches until `seconds` have passed; returns calls per second.
    static double Rate(Action body) {
        for (int i = 0; i < 3; i++) body();  // JIT and caches
        long calls = 0;
        var watch = Stopwatch.StartNew();
        int batch = 1;
        while (watch.Elapsed.TotalSeconds < seconds) {
            for (int i = 0; i < batch; i++) body();
            calls += batch;
            if (batch < 1 << 16) batch *= 2;
        }
        return calls / watch.Elapsed.TotalSeconds;
    }

    static void Case(string name, object record) {
        var bf = new BinaryFormatter();
        var buffer = new MemoryStream();
        bf.Serialize(buffer, record);
        var bytes = buffer.ToArray();
        var encode = Rate(() => { buffer.SetLength(0); bf.Serialize(buffer, record); });
        var decode = Rate(() => { bf.Deserialize(new MemoryStream(bytes, false)); });
        var roundTrip = Rate(() => {
            buffer.SetLength(0);
            bf.Serialize(buffer, record);
            buffer.Position = 0;
            bf.Deserialize(buffer);
        });
        Console.WriteLine("BM_{0}Encode{1} {2:F1}", name.Split('/')[0], Suffix(name), encode);
        Console.WriteLine("BM_{0}Decode{1} {2:F1}", name.Split('/')[0], Suffix(name), decode);
        Console.WriteLine("BM_{0}RoundTrip{1} {2:F1}", name.Split('/')[0], Suffix(name), roundTrip);
    }

    static string Suffix(string name) {
        int slash = name.IndexOf('/');
        return slash < 0 ? "" : name.Substring(slash);
    }

    static int Main(string[] args) {
        if (args.Length > 0) seconds = double.Parse(args[0], System.Globalization.CultureInfo.InvariantCulture);
        Case("Prio", new PrioGameData { currentLevel = 4, currentPart = "SaveHall", controllerSupport = true, storyToLoad = StoryStates.HouseOne, keysToKill = 2, hasKeySave = true });
        foreach (int n in new[] { 0, 10, 100, 1000 }) {
            var s = new TheSaveGame();
            for (int i = 0; i < n; i++) {
                s.iActs.Add(new ObjSave(i, i % 2 == 0, i % 3 == 0));
                s.trigs.Add(new ObjSave(1000 + i, i % 3 == 0, i % 2 == 0));
            }
            Case("Save/" + n, s);
        }
        return 0;
    }
}
