// The 903 text keys in key order, each with its key name and its texts in the 13 language
// columns (Turkish, English, ..., Bosnian). Turkish, the base language, has a text for every key;
// English for every key but those documented without one; the other columns are empty (null), so
// they fall back to English, then Turkish.
#include "core/texttable.h"

// Serves TextLookup by position and FindTextKey by name, so a row's index must equal its TextKey
// value; inserting or reordering rows here alone would make keys show other texts. Extra rows fail
// to compile, but a missing one leaves a zeroed last row whose null Name FindTextKey would
// dereference. Texts fill columns from the left and the rest become null: row 8 gives only
// Turkish, so language 1 finds column 1 null and shows column 0. A Bosnian text belongs in column
// 12, not 15. The extern declaration in the header gives this const array external linkage.
constinit const TextRow kTextRows[kTextKeyCount] = {
    {u"ABS_SISTEMI_ARIZA_UYARI_LAMBASI", {u"ABS Sistemi Arıza Uyarı Lambası", u"ABS Fault Warning Lamp"}},  // 0
    {u"ACIL_DURUM", {u"Acil Durum", u"Emergency"}},  // 1
    {u"ACIL_DURUM_ALARMI", {u"Acil Durum Alarmı", u"Emergency Alarm"}},  // 2
    {u"ACIL_DURUM_ALARMINI_DURDUR", {u"Acil Durum Alarmını Durdur", u"Stop Emergency Alarm"}},  // 3
    {u"ACIL_DURUMDA_OLAN_ARACLAR", {u"Acil Durumda Olan Araçlar", u"Vehicles In Emergency"}},  // 4
    {u"ACIL_DURUMDA_OLANLAR", {u"Acil Durumda Olanlar", u"In Emergency"}},  // 5
    {u"ACIL_DURUM_SONA_ERDI", {u"Acil Durum Sona Erdi", u"Emergency Ended"}},  // 6
    {u"ACILIS_EKRANI_OLARAK_KAYDET", {u"Açılış Ekranı Olarak Kaydet", u"Save as Startup Screen"}},  // 7
    {u"ACIL_STOP_BUTONU_DURUMU", {u"Acil Stop Butonu Durumu"}},  // 8
    {u"ADBLUE_SEVIYESI", {u"AdBlue Seviyesi", u"AdBlue Level"}},  // 9
    {u"ADRES__Adres", {u"Adres", u"Address"}},  // 10
    {u"AIRBAG_SISTEM_ARIZA_UYARI_LAMBASI", {u"Airbag Sistem Arıza Uyarı Lambası", u"Airbag System Fault Warning Lamp"}},  // 11
    {u"AKARSU_DENIZ", {u"Akarsu / Deniz", u"River / Sea"}},  // 12
    {u"AKU_GERILIMI", {u"Akü Gerilimi", u"Battery Voltage"}},  // 13
    {u"AKU_VOLTAJI", {u"Akü Voltajı", u"Car Battery Voltage"}},  // 14
    {u"ALAN", {u"Alan", u"Area"}},  // 15
    {u"ALARM", {u"Alarm", u"Alarm"}},  // 16
    {u"ALARM_GONDEREN_ARACLAR", {u"Alarm Gönderen Araçlar", u"Vehicles That Have Sent Alarm"}},  // 17
    {u"ALARM_GONDERENLER", {u"Alarm Gönderenler", u"Alarm Senders"}},  // 18
    {u"ALARM_IKONLARI", {u"Alarm İkonları", u"Alarm Icons"}},  // 19
    {u"ALARM_SESINI_DURDUR", {u"Alarm Sesini Durdur", u"Stop Alarm Sound"}},  // 20
    {u"ALARM_TURU", {u"Alarm Türü", u"Alarm Type"}},  // 21
    {u"ALLOWED_DISCHARGE_CURRENT", {u"Allowed Discharge Current", u"Allowed Discharge Current"}},  // 22
    {u"ALLOWED_REGEN_CURRENT", {u"Allowed Regen Current", u"Allowed Regen Current"}},  // 23
    {u"ANA_MAKINE_1_BASLADI", {u"Ana Makine 1 Başladı", u"Main Machine 1 Started"}},  // 24
    {u"ANA_MAKINE_1_DURDU", {u"Ana Makine 1 Durdu", u"Main Machine 1 Stopped"}},  // 25
    {u"ANA_MAKINE_2_BASLADI", {u"Ana Makine 2 Başladı", u"Main Machine 2 Started"}},  // 26
    {u"ANA_MAKINE_2_DURDU", {u"Ana Makine 2 Durdu", u"Main Machine 2 Stopped"}},  // 27
    {u"ANA_MAKINE_3_BASLADI", {u"Ana Makine 3 Başladı", u"Main Machine 3 Started"}},  // 28
    {u"ANA_MAKINE_3_DURDU", {u"Ana Makine 3 Durdu", u"Main Machine 3 Stopped"}},  // 29
    {u"ANA_MAKINE_4_BASLADI", {u"Ana Makine 4 Başladı", u"Main Machine 4 Started"}},  // 30
    {u"ANA_MAKINE_4_DURDU", {u"Ana Makine 4 Durdu", u"Main Machine 4 Stopped"}},  // 31
    {u"ANA_MAKINE_5_BASLADI", {u"Ana Makine 5 Başladı", u"Main Machine 5 Started"}},  // 32
    {u"ANA_MAKINE_5_DURDU", {u"Ana Makine 5 Durdu", u"Main Machine 5 Stopped"}},  // 33
    {u"ANA_MAKINE_6_BASLADI", {u"Ana Makine 6 Başladı", u"Main Machine 6 Started"}},  // 34
    {u"ANA_MAKINE_6_DURDU", {u"Ana Makine 6 Durdu", u"Main Machine 6 Stopped"}},  // 35
    {u"ANA_MAKINE_7_BASLADI", {u"Ana Makine 7 Başladı", u"Main Machine 7 Started"}},  // 36
    {u"ANA_MAKINE_7_DURDU", {u"Ana Makine 7 Durdu", u"Main Machine 7 Stopped"}},  // 37
    {u"ANA_MAKINE_8_BASLADI", {u"Ana Makine 8 Başladı", u"Main Machine 8 Started"}},  // 38
    {u"ANA_MAKINE_8_DURDU", {u"Ana Makine 8 Durdu", u"Main Machine 8 Stopped"}},  // 39
    {u"ANI_DURMA", {u"Ani Durma", u"Sudden Stop"}},  // 40
    {u"ANI_HIZLANMA", {u"Ani Hızlanma", u"Sudden Acceleration"}},  // 41
    {u"ANI_HIZLANMA_ALARMI", {u"Ani Hızlanma Alarmı", u"Sudden Acceleration Alarm"}},  // 42
    {u"ANI_YAKIT_SEVIYE_ARTISI", {u"Ani Yakıt Seviye Artışı", u"Sudden Fuel Level Increase"}},  // 43
    {u"ANI_YAKIT_SEVIYE_AZALISI", {u"Ani Yakıt Seviye Azalışı", u"Sudden Fuel Level Decrease"}},  // 44
    {u"ANI_YAKIT_SEVIYE_DEGISIMI", {u"Ani Yakıt Seviye Değişimi", u"Sudden Fuel Level Change"}},  // 45
    {u"ANI_YAVASLAMA", {u"Ani Yavaşlama", u"Sudden Deceleration"}},  // 46
    {u"ANI_YAVASLAMA_ALARMI", {u"Ani Yavaşlama Alarmı", u"Sudden Deceleration Alarm"}},  // 47
    {u"ANLIK_DEGER", {u"Anlık Değer", u"Current Value"}},  // 48
    {u"ANLIK_KONUM", {u"Anlık Konum", u"Current Location"}},  // 49
    {u"ANLIK_KONUM_ISTE", {u"Anlık Konum İste", u"Get Current Location"}},  // 50
    {u"ANLIK_SIVI_SEVIYESINI_SORGULA", {u"Anlık Sıvı Seviyesini Sorgula", u"Query Current Liquid Level"}},  // 51
    {u"ANLIK_YAKIT_TUKETIM_HIZI", {u"Anlık Yakıt Tüketim Hızı", u"Current Fuel Consumption Rate"}},  // 52
    {u"ANLIK_YAKIT_TUKETIMI_LITRE_SAAT", {u"Anlık Yakıt Tüketimi (lt/sa)", u"Current Fuel Consumption (lt/hr)"}},  // 53
    {u"ARAC", {u"Araç", u"Vehicle"}},  // 54
    {u"ARAC_ACIL_DURUMDA", {u"Araç acil durumda", u"Vehicle is in emergency"}},  // 55
    {u"ARAC_BOS", {u"Araç boş", u"Vehicle is empty"}},  // 56
    {u"ARAC_CINSI", {u"Araç Cinsi", u"Vehicle Class"}},  // 57
    {u"ARAC_COP_AGIRLIGI", {u"Araç Çöp Ağırlığı"}},  // 58
    {u"ARAC_DINGIL_SECIMI", {u"Araç Dingil Seçimi"}},  // 59
    {u"ARAC_DOLU", {u"Araç dolu", u"Vehicle is full"}},  // 60
    {u"ARAC_DURDURMA_CEVABI", {u"Araç Durdurma Cevabı", u"Vehicle Stop Response"}},  // 61
    {u"ARAC_DURDURMA_DURUMU", {u"Araç Durdurma Durumu", u"Vehicle Stop Status"}},  // 62
    {u"ARAC_DURDURMA_IPTAL_CEVABI", {u"Araç Durdurma İptal Cevabı", u"Vehicle Stop Cancel Response"}},  // 63
    {u"ARAC_DURDURMA_IPTAL_EDILDI", {u"Araç Durdurma İptal Edildi", u"Vehicle Stop Cancelled"}},  // 64
    {u"ARAC_DURDURMA_PROGRAMLANDI", {u"Araç Durdurma Programlandı", u"Vehicle Stop Scheduled"}},  // 65
    {u"ARAC_EL_FRENI_CEKILI_HAREKETE_GECTI", {u"Araç El Freni Çekili Harekete Geçti", u"Vehicle Moved With Handbrake On"}},  // 66
    {u"ARAC_FOTO", {u"Araç Foto", u"Vehicle Photo"}},  // 67
    {u"ARAC_GRUPLAMA", {u"Araç Gruplama", u"Vehicle Grouping"}},  // 68
    {u"ARAC_HAREKET_ETTI", {u"Araç Hareket Etti", u"Vehicle Started Moving"}},  // 69
    {u"ARAC_IKON_ARKA_PLAN_RENGI", {u"Araç İkon Arka Plan Rengi", u"Vehicle Icon Background Color"}},  // 70
    {u"ARAC_MARKASI", {u"Araç Markası", u"Vehicle Brand"}},  // 71
    {u"ARAC_MODELI", {u"Araç Modeli (Yıl)", u"Vehicle Model (Year)"}},  // 72
    {u"ARAC_ROLANTIDE", {u"Araç rölantide", u"Vehicle is Idling"}},  // 73
    {u"ARAC_SINYAL_VERMEDEN_SAGA_DONDU", {u"Araç Sinyal Vermeden Sağa Döndü", u"Vehicle Turned Right Without Signalling"}},  // 74
    {u"ARAC_SINYAL_VERMEDEN_SOLA_DONDU", {u"Araç Sinyal Vermeden Sola Döndü", u"Vehicle Turned Left Without Signalling"}},  // 75
    {u"ARAC_TAKIP_GECMIS_IZLEME", {u"Araç Takip Geçmiş İzleme", u"Vehicle Tracking Route History"}},  // 76
    {u"ARACTAN_ALINAN_SON_KONUM_BILGISI", {u"Araçtan Alınan Son Konum Bilgisi", u"Last Location Received From Vehicle"}},  // 77
    {u"ARAC_TEL_NO", {u"Araç Tel No", u"Vehicle Phone Number"}},  // 78
    {u"ARAC_TIPI", {u"Araç Tipi", u"Vehicle Type"}},  // 79
    {u"ARAMA_YAP_call", {u"Arama Yap", u"Call"}},  // 80
    {u"ARIZA_GOSTERGE_LAMBASI_ILE_KATEDILEN_MESAFE", {u"Arıza Gösterge Lambası ile Katedilen Mesafe", u"Distance Travelled With Malfunction Lamp On"}},  // 81
    {u"ARIZA_GOSTERGE_LAMBASI_ILE_KATEDILEN_YUKSEK_MESAFE_ALARMI", {u"Arıza Gösterge Lambası ile Katedilen Yüksek Mesafe Alarmı", u"High Distance With Malfunction Lamp On Alarm"}},  // 82
    {u"ARIZA_TESHIS_KODU", {u"Arıza Teşhis Kodu", u"Diagnostic Trouble Code"}},  // 83
    {u"ARKA_AKS_SAG_TEKER_FREN_BALATA_KALINLIGI", {u"Arka Aks Sağ Teker Fren Balata Kalınlığı", u"Rear Axle Right Wheel Brake Pad Thickness"}},  // 84
    {u"ARKA_AKS_SOL_TEKER_FREN_BALATA_KALINLIGI", {u"Arka Aks Sol Teker Fren Balata Kalınlığı", u"Rear Axle Left Wheel Brake Pad Thickness"}},  // 85
    {u"ARKA_KAPAK_DURUMU", {u"Arka Kapak Durumu"}},  // 86
    {u"ASAGI_YASLA", {u"Aşağı Yasla", u"Align Bottom"}},  // 87
    {u"ASIRI_YUKSEK_MOTOR_SICAKLIGI", {u"Aşırı Yüksek Motor Sıcaklığı", u"Very High Engine Temperature"}},  // 88
    {u"ASIRI_YUKSEK_MOTOR_SICAKLIGI_SONA_ERDI", {u"Aşırı Yüksek Motor Sıcaklığı Sona Erdi", u"Very High Engine Temperature Ended"}},  // 89
    {u"AUXVDM_SOKETE_TAKILI_OLMA_DURUMU", {u"AUXVDM Sokete Takılı Olma Durumu", u"AUXVDM Plugged In Status"}},  // 90
    {u"AUXVDM_SOKETI_SOKULDU", {u"AUXVDM Soketi Söküldü", u"AUXVDM Unplugged"}},  // 91
    {u"AUXVDM_SOKETI_TAKILDI", {u"AUXVDM Soketi Takıldı", u"AUXVDM Plugged In"}},  // 92
    {u"BAGAJ_DURUMU", {u"Bagaj Durumu", u"Trunk Status"}},  // 93
    {u"BAGIL_NEM", {u"Bağıl Nem", u"Relative Humidity"}},  // 94
    {u"BAGIL_NEM_TARIHI", {u"Bağıl Nem Tarihi", u"Relative Humidity Date"}},  // 95
    {u"BAGLANTI_SONA_ERDI", {u"Bağlantı sona erdi.", u"Connection ended."}},  // 96
    {u"BAKIMA_KALAN_MESAFE", {u"Bakıma Kalan Mesafe", u"Distance to Maintenance"}},  // 97
    {u"BAKIMA_KALAN_SURE", {u"Bakıma Kalan Süre", u"Time to Maintenance"}},  // 98
    {u"BARKOD_DEGERI", {u"Barkod Değeri", u"Barcode Value"}},  // 99
    {u"BASAMAK_AGIRLIK_SENSORU", {u"Basamak Ağırlık Sensörü"}},  // 100
    {u"BILGI_ALINAMAYANLAR", {u"Bilgi Alınamayanlar", u"Communication Problem"}},  // 101
    {u"BINA", {u"Bina", u"Building"}},  // 102
    {u"BINA_BOLGE", {u"Bina / Bölge", u"Building / Region"}},  // 103
    {u"BINA_BOLGE_ADI", {u"Bina / Bölge Adı", u"Building / Region Name"}},  // 104
    {u"BINA_BOLGE_EKLE", {u"Bina / Bölge Ekle", u"Add Building / Region"}},  // 105
    {u"BINA_BOLGE_ETIKETI", {u"Bina / Bölge Etiketi", u"Building / Region Label"}},  // 106
    {u"BINA_BOLGE_KODU", {u"Bina / Bölge Kodu", u"Building / Region Code"}},  // 107
    {u"BINA_BOLGE_LISTESI", {u"Bina / Bölge Listesi", u"Building / Region List"}},  // 108
    {u"BINA_CIHAZ_ESLESTIRMELERI", {u"Bina Cihaz Eşleştirmeleri", u"Building Device Matches"}},  // 109
    {u"BINALAR", {u"Binalar", u"Buildings"}},  // 110
    {u"BIR_SANIYE_PERIYOTLU_ZAMANA_GORE_PROGRAMLAMA", {u"Bir Saniye Periyotlu Zamana Göre Programlama", u"Scheduling by One-Second Period"}},  // 111
    {u"BMS_ERROR_FLAG", {u"BMS Error Flag", u"BMS Error Flag"}},  // 112
    {u"BMS_PACK_CURRENT", {u"BMS Pack Current", u"BMS Pack Current"}},  // 113
    {u"BMS_PACK_VOLTAGE", {u"BMS Pack Voltage", u"BMS Pack Voltage"}},  // 114
    {u"BMS_SOC", {u"BMS SOC", u"BMS SOC"}},  // 115
    {u"BMS_SOH", {u"BMS SOH", u"BMS SOH"}},  // 116
    {u"BMS_SYSTEM_STATE", {u"BMS System State", u"BMS System State"}},  // 117
    {u"BMS_WARNING_FLAGS", {u"BMS Warning Flags", u"BMS Warning Flags"}},  // 118
    {u"BOLGE", {u"Bölge", u"Region"}},  // 119
    {u"BOLGE_ALARMI_GONDEREN_ARACLAR", {u"Bölge Alarmı Gönderen Araçlar", u"Vehicles That Have Sent Region Alarm"}},  // 120
    {u"BOLGEDEN_CIKILDI", {u"Bölgeden Çıkıldı", u"Exited Region"}},  // 121
    {u"BOLGEDEN_CIKIS", {u"Bölgeden Çıkış", u"Region Exit"}},  // 122
    {u"BOLGE_DISINDA_DAMPER_KALKTI", {u"Bölge Dışında Damper Kalktı", u"Dumper Raised Outside Region"}},  // 123
    {u"BOLGE_DISINDA_KAPI_ACILDI", {u"Bölge Dışında Kapı Açıldı", u"Door Opened Outside Region"}},  // 124
    {u"BOLGE_DISINDA_OLAN_ARACLAR", {u"Bölge Dışında Olan Araçlar", u"Vehicles Outside Region"}},  // 125
    {u"BOLGE_ICI_HIZ_ALARMI", {u"Bölge İçi Hız Alarmı", u"In-Region Speed Alarm"}},  // 126
    {u"BOLGE_ICI_HIZ_ALARMI_SONA_ERDI", {u"Bölge İçi Hız Alarmı Sona Erdi", u"In-Region Speed Alarm Ended"}},  // 127
    {u"BOLGE_ICINDE_DAMPER_KALKMADI", {u"Bölge İçinde Damper Kalkmadı", u"Dumper Not Raised Inside Region"}},  // 128
    {u"BOLGE_ICINDE_KAPI_ACILMADI", {u"Bölge İçinde Kapı Açılmadı", u"Door Not Opened Inside Region"}},  // 129
    {u"BOLGE_ICINDE_OLAN_ARACLAR", {u"Bölge İçinde Olan Araçlar", u"Vehicles Inside Region"}},  // 130
    {u"BOLGE_NO", {u"Bölge No", u"Region No"}},  // 131
    {u"BOLGE_YARICAPI", {u"Bölge Yarıçapı", u"Region Radius"}},  // 132
    {u"BOLGEYE_GIRILDI", {u"Bölgeye Girildi", u"Entered Region"}},  // 133
    {u"BOLGEYE_GIRIS", {u"Bölgeye Giriş", u"Region Entry"}},  // 134
    {u"BOM_ACILDI", {u"Bom Açıldı", u"Boom Opened"}},  // 135
    {u"BOM_KAPANDI", {u"Bom Kapandı", u"Boom Closed"}},  // 136
    {u"BOSALTILMA_SAYISI", {u"Boşaltılma Sayısı"}},  // 137
    {u"BOYLAM", {u"Boylam", u"Longitude"}},  // 138
    {u"BUGUN", {u"Bugün", u"Today"}},  // 139
    {u"BUTON_1", {u"Buton 1", u"Button 1"}},  // 140
    {u"BUTON_2", {u"Buton 2", u"Button 2"}},  // 141
    {u"BUTON_3", {u"Buton 3", u"Button 3"}},  // 142
    {u"BUTON_4", {u"Buton 4", u"Button 4"}},  // 143
    {u"CALISMA_BASLADI", {u"Çalışma Başladı", u"Work Started"}},  // 144
    {u"CALISMA_BASLANGICI", {u"Çalışma Başlangıcı", u"Work Start"}},  // 145
    {u"CALISMA_BITTI", {u"Çalışma Bitti", u"Work Ended"}},  // 146
    {u"CALISMA_BOLGESI_DISINDA_OLANLAR", {u"Çalışma Bölgesi Dışında Olanlar", u"Outside Work Region"}},  // 147
    {u"CALISMA_BOLGESI_ICINDE_OLANLAR", {u"Çalışma Bölgesi İçinde Olanlar", u"Inside Work Region"}},  // 148
    {u"CALISMA_SONU", {u"Çalışma Sonu", u"Work End"}},  // 149
    {u"CANBUS", {u"CAN Bus", u"CAN Bus"}},  // 150
    {u"CANBUS_ANI_YAKIT_SEVIYE_ARTISI_LITRE", {u"CAN Bus Ani Yakıt Seviye Artışı (Litre)", u"CAN Bus Sudden Fuel Level Increase (liter)"}},  // 151
    {u"CANBUS_ANI_YAKIT_SEVIYE_ARTISI_YUZDE", {u"CAN Bus Ani Yakıt Seviye Artışı (%)", u"CAN Bus Sudden Fuel Level Increase (%)"}},  // 152
    {u"CANBUS_ANI_YAKIT_SEVIYE_AZALISI_LITRE", {u"CAN Bus Ani Yakıt Seviye Azalışı (Litre)", u"CAN Bus Sudden Fuel Level Decrease (liter)"}},  // 153
    {u"CANBUS_ANI_YAKIT_SEVIYE_AZALISI_YUZDE", {u"CAN Bus Ani Yakıt Seviye Azalışı (%)", u"CAN Bus Sudden Fuel Level Decrease (%)"}},  // 154
    {u"CAN_BUS_DEGERLERI", {u"CAN Bus Değerleri", u"CAN Bus Values"}},  // 155
    {u"CARPISMA_RISKI_ALARMI", {u"Çarpışma Riski Alarmı", u"Collision Risk Alarm"}},  // 156
    {u"CARPISMA_UYARISI", {u"Çarpışma Uyarısı", u"Collision Warning"}},  // 157
    {u"CEKILEN_ARACLAR", {u"Çekilen Araçlar", u"Vehicles Being Towed"}},  // 158
    {u"CEKILME", {u"Çekilme", u"Towing"}},  // 159
    {u"CEKILME_ALARMI", {u"Çekilme Alarmı", u"Vehicle Being Towed Alarm"}},  // 160
    {u"CEKILME_SONA_ERDI", {u"Çekilme sona erdi", u"Towing ended"}},  // 161
    {u"CIG_NOKTASI", {u"Çiğ Noktası", u"Dew Point"}},  // 162
    {u"CIHAZ", {u"Cihaz", u"Device"}},  // 163
    {u"CIHAZ_ACIL_DURUMDA", {u"Cihaz acil durumda", u"Device is in emergency"}},  // 164
    {u"CIHAZ_ADI", {u"Cihaz Adı", u"Device Name"}},  // 165
    {u"CIHAZA_ELEKTRIK_GELDI", {u"Cihaza Elektrik Geldi", u"Device Powered On"}},  // 166
    {u"CIHAZA_ELEKTRIK_GELDI_VE_CALISMAYA_BASLADI", {u"Cihaza Elektrik Geldi ve Çalışmaya Başladı", u"Device Powered On and Started Working"}},  // 167
    {u"CIHAZ_AKUYLE_CALISMAYA_BASLADI", {u"Cihaz Aküyle Çalışmaya Başladı", u"Device Started Running on Battery"}},  // 168
    {u"CIHAZ_BESLEME_GERILIMI", {u"Cihaz Besleme Gerilimi", u"Device Supply Voltage"}},  // 169
    {u"CIHAZ_CALISMA_SURESI_Cihaz_Calisma_Suresi", {u"Cihaz Çalışma Süresi", u"Device Working Time"}},  // 170
    {u"CIHAZ_CALISMIYOR", {u"Cihaz çalışmıyor", u"Device is not working"}},  // 171
    {u"CIHAZDAN_ALINAN_SON_KONUM_BILGISI", {u"Cihazdan Alınan Son Konum Bilgisi", u"Last Location Received From Device"}},  // 172
    {u"CIHAZDAN_KONUM_BILGISI_ALINAMIYOR", {u"Cihazdan konum bilgisi alınamıyor", u"Location information cannot be received from the device"}},  // 173
    {u"CIHAZDAN_KONUM_BILGISI_ALINMAYA_BASLANDI", {u"Cihazdan konum bilgisi alınmaya başlandı", u"Location information is being received from the device"}},  // 174
    {u"CIHAZ_DURUMU", {u"Cihaz Durumu", u"Device Status"}},  // 175
    {u"CIHAZ_EKLE", {u"Cihaz Ekle", u"Add Device"}},  // 176
    {u"CIHAZ_GUC_SEVIYESI", {u"Cihaz Güç Seviyesi", u"Device Power Level"}},  // 177
    {u"CIHAZ_IC_SICAKLIGI", {u"Cihaz İç Sıcaklığı", u"Device Internal Temperature"}},  // 178
    {u"CIHAZI_KAPAT", {u"Cihazı Kapat", u"Turn Off Device"}},  // 179
    {u"CIHAZI_STOGA_AKTAR", {u"Cihazı Stoğa Aktar", u"Move Device to Stock"}},  // 180
    {u"CIHAZI_STOKTAN_CIKAR", {u"Cihazı Stoktan Çıkar", u"Remove Device from Stock"}},  // 181
    {u"CIHAZ_KAPAGI_ACILDI", {u"Cihaz Kapağı Açıldı", u"Device Cover Opened"}},  // 182
    {u"CIHAZ_KAPAGI_KAPATILDI", {u"Cihaz Kapağı Kapatıldı", u"Device Cover Closed"}},  // 183
    {u"CIHAZ_KAPANDI", {u"Cihaz Kapandı", u"Device Turned Off"}},  // 184
    {u"CIHAZ_KAPATMA_BUTONUNA_BASILDI", {u"Cihaz Kapatma Butonuna Basıldı", u"Device Power Button Pressed"}},  // 185
    {u"CIHAZLA_ILETISIM_KURULAMIYOR", {u"Cihazla iletişim kurulamıyor", u"No communication with the device"}},  // 186
    {u"CIHAZLA_ILETISIM_KURULMAYA_BASLANDI", {u"Cihazla iletişim kurulmaya başlandı", u"Communication with the device started"}},  // 187
    {u"CIHAZ_NO", {u"Cihaz No", u"Device No"}},  // 188
    {u"CIHAZ_PILLE_CALISMAYA_BASLADI", {u"Cihaz Pille Çalışmaya Başladı", u"Device Started Running on Internal Battery"}},  // 189
    {u"CIHAZ_SISTEM_HATASI", {u"Cihaz Sistem Hatası", u"Device System Error"}},  // 190
    {u"CIHAZ_SMS_ARACILIGIYLA_HABERLESIYOR", {u"Cihaz SMS aracılığıyla haberleşiyor", u"Device is communicating via SMS"}},  // 191
    {u"CIHAZ_SOKULDU", {u"Cihaz Söküldü", u"Device Removed"}},  // 192
    {u"CIHAZ_TAKILDI", {u"Cihaz Takıldı", u"Device Installed"}},  // 193
    {u"CIHAZ_UYANDI", {u"Cihaz uyandı.", u"Device woke up."}},  // 194
    {u"CIHAZ_UYDU_ARACILIGIYLA_HABERLESIYOR", {u"Cihaz uydu aracılığıyla haberleşiyor", u"Device is communicating via satellite"}},  // 195
    {u"CIHAZ_UYUDU", {u"Cihaz uyudu.", u"Device is sleeping."}},  // 196
    {u"CIZGI", {u"Çizgi", u"Line"}},  // 197
    {u"COKGEN_BOLGE", {u"Çokgen Bölge", u"Polygonal Region"}},  // 198
    {u"COOLING_LOOP_TEMPERATURE", {u"Cooling Loop Temperature", u"Cooling Loop Temperature"}},  // 199
    {u"dak_dakika", {u"dak", u"min"}},  // 200
    {u"DAKIKA_dakika", {u"dakika", u"minute(s)"}},  // 201
    {u"DAMPER_INDI", {u"Damper İndi", u"Dumper Lowered"}},  // 202
    {u"DAMPER_KALKTI", {u"Damper Kalktı", u"Dumper Raised"}},  // 203
    {u"DC_DC_HW_FAULT_FLAG", {u"DC-DC HW Fault Flag", u"DC-DC HW Fault Flag"}},  // 204
    {u"DC_DC_OPERATING_MODE", {u"DC-DC Operating Mode", u"DC-DC Operating Mode"}},  // 205
    {u"DEBRIYAJ_PEDALI_DURUMU", {u"Debriyaj Pedalı Durumu", u"Clutch Pedal Status"}},  // 206
    {u"DEGER", {u"Değer", u"Value"}},  // 207
    {u"DEGISTIR", {u"Değiştir", u"Change"}},  // 208
    {u"DEMIR_SURESI_ALARMI", {u"Demir Süresi Alarmı"}},  // 209
    {u"DEPO_KAPAGI_ACILDI", {u"Depo Kapağı Açıldı", u"Tank Cover Opened"}},  // 210
    {u"DEPO_KAPAGI_KAPANDI", {u"Depo Kapağı Kapandı", u"Tank Cover Closed"}},  // 211
    {u"DETAYLI_LISTE", {u"Detaylı Liste", u"Detailed List"}},  // 212
    {u"DETAY_PENCERESI", {u"Detay Penceresi", u"Detail Window"}},  // 213
    {u"DEVIR_DAKIKA", {u"dev/dk", u"rpm"}},  // 214
    {u"DEVRILME_SPIN_ATMA", {u"Devrilme / Spin Atma", u"Rollover / Spin"}},  // 215
    {u"DIGER_BOLMELERI_KAPAT", {u"Diğer Bölmeleri Kapat", u"Close Other Tiles"}},  // 216
    {u"DIREKSIYON_ACISI", {u"Direksiyon Açısı", u"Steering Angle"}},  // 217
    {u"DIREKSIYON_SISTEMI_UYARI_LAMBASI", {u"Direksiyon Sistemi Uyarı Lambası", u"Steering System Warning Lamp"}},  // 218
    {u"DIS_HAVA_SICAKLIGI", {u"Dış Hava Sıcaklığı", u"Outside Air Temperature"}},  // 219
    {u"DOGU", {u"Doğu", u"East"}},  // 220
    {u"DOLAP_MOTOR_ARIZASI", {u"Dolap Motor Arızası", u"Drum Motor Failure"}},  // 221
    {u"DOLAP_MOTOR_ARIZASI_SONA_ERDI", {u"Dolap Motor Arızası Sona Erdi", u"Drum Motor Failure Ended"}},  // 222
    {u"DORSE", {u"Dorse", u"Trailer"}},  // 223
    {u"DORSE_AYRILDI", {u"Dorse Ayrıldı", u"Trailer Detached"}},  // 224
    {u"DORSE_TAKILDI", {u"Dorse Takıldı", u"Trailer Attached"}},  // 225
    {u"DORSE_TAKILI", {u"Dorse takılı", u"Trailer is attached"}},  // 226
    {u"DORSE_TAKILI_DEGIL", {u"Dorse takılı değil", u"Trailer is not attached"}},  // 227
    {u"DORTLU_FLASOR_DURUMU", {u"Dörtlü Flaşör Durumu", u"Hazard Lights Status"}},  // 228
    {u"DUN_VE_BUGUN", {u"Dün ve Bugün", u"Yesterday And Today"}},  // 229
    {u"DURAKLAMA_ALARMI", {u"Duraklama Alarmı", u"Stopping Alarm"}},  // 230
    {u"DURAKLAMA_ALARMI_SONA_ERDI", {u"Duraklama Alarmı Sona Erdi", u"Stopping Alarm Ended"}},  // 231
    {u"DURAKLAMA_SURESI", {u"Duraklama Süresi", u"Pause Duration"}},  // 232
    {u"DURAN_ARACLAR", {u"Duran Araçlar", u"Stopping Vehicles"}},  // 233
    {u"DURAN_CIHAZLAR", {u"Duran Cihazlar", u"Stopping Devices"}},  // 234
    {u"DURAN_KONUMLARI_FILTRELE", {u"Duran Konumları Filtrele", u"Filter Stopping Locations"}},  // 235
    {u"DUSME", {u"Düşme", u"Fall"}},  // 236
    {u"DUSUK_AKU_VOLTAJI", {u"Düşük Akü Voltajı", u"Low Battery Voltage"}},  // 237
    {u"DUSUK_AKU_VOLTAJI_SONA_ERDI", {u"Düşük Akü Voltajı Sona Erdi", u"Low Battery Voltage Ended"}},  // 238
    {u"DUSUK_LASTIK_BASINCI", {u"Düşük Lastik Basıncı", u"Low Tire Pressure"}},  // 239
    {u"DUSUK_SICAKLIK_ALARMI", {u"Düşük Sıcaklık Alarmı", u"Low Temperature Alarm"}},  // 240
    {u"DUSUK_YAKIT_SEVIYESI", {u"Düşük Yakıt Seviyesi", u"Low Fuel Level"}},  // 241
    {u"DVR_ACC_ALARM", {u"DVR ACC Alarm", u"DVR ACC Alarm"}},  // 242
    {u"DVR_COVER_ALARM", {u"DVR Cover Alarm", u"DVR Cover Alarm"}},  // 243
    {u"DVR_EMERGENCY_ALARM", {u"DVR Emergency Alarm", u"DVR Emergency Alarm"}},  // 244
    {u"DVR_HIGH_SPEED_ALARM", {u"DVR High Speed Alarm", u"DVR High Speed Alarm"}},  // 245
    {u"DVR_LOW_SPEED_ALARM", {u"DVR Low Speed Alarm", u"DVR Low Speed Alarm"}},  // 246
    {u"DVR_LOW_VOLTAGE_ALARM", {u"DVR Low Voltage Alarm", u"DVR Low Voltage Alarm"}},  // 247
    {u"DVR_MOTION_DETECT_ALARM", {u"DVR Motion Detect Alarm", u"DVR Motion Detection Alarm"}},  // 248
    {u"DVR_STORAGE_EXCEPTION_ALARM", {u"DVR Storage Exception Alarm", u"DVR Storage Error Alarm"}},  // 249
    {u"DVR_USER_DEFINED_ALARM", {u"DVR User Defined Alarm", u"DVR User Defined Alarm"}},  // 250
    {u"DVR_VIDEO_LOSS_ALARM", {u"DVR Video Loss Alarm", u"DVR Video Loss Alarm"}},  // 251
    {u"EAC_RPM", {u"EAC RPM", u"EAC RPM"}},  // 252
    {u"ECO_MODU_DURUMU", {u"Eco Modu Durumu", u"Eco Mode Status"}},  // 253
    {u"EKIP", {u"Ekip", u"Crew"}},  // 254
    {u"EKRANI_KAYDET", {u"Ekranı Kaydet", u"Save Screen"}},  // 255
    {u"ELEKTRONIK_FREN_DESTEGI_UYARI_LAMBASI", {u"Elektronik Fren Desteği Uyarı Lambası", u"Electronic Brake Assist Warning Lamp"}},  // 256
    {u"EL_FRENI", {u"El Freni", u"Handbrake"}},  // 257
    {u"EL_FRENI_CEKILI", {u"El Freni Çekili", u"Handbrake On"}},  // 258
    {u"EL_FRENI_CEKILI_ARAC_HAREKET_DURUMU_SONA_ERDI", {u"El Freni Çekili Araç Hareket Durumu Sona Erdi", u"Vehicle Moving With Handbrake On Ended"}},  // 259
    {u"EL_FRENI_CEKILI_ARAC_HAREKET_ETTI", {u"El Freni Çekili Araç Hareket Etti", u"Vehicle Moved With Handbrake On"}},  // 260
    {u"EL_FRENI_CEKILI_DEGIL", {u"El Freni Çekili Değil", u"Handbrake Off"}},  // 261
    {u"EL_FRENI_CEKILI_HAREKET_SONA_ERDI", {u"El Freni Çekili Hareket Sona Erdi", u"Moving With Handbrake On Ended"}},  // 262
    {u"EMNIYET_KEMERI_UYARI_LAMBASI", {u"Emniyet Kemeri Uyarı Lambası", u"Seat Belt Warning Lamp"}},  // 263
    {u"E_MUHUR_ACILDI", {u"E-Mühür Açıldı", u"E-Seal Opened"}},  // 264
    {u"E_MUHUR_KILITLENDI", {u"E-Mühür Kilitlendi", u"E-Seal Locked"}},  // 265
    {u"EN_HIZLI_YOLU_CIZ", {u"En Hızlı Yolu Çiz", u"Find the Fastest Route"}},  // 266
    {u"EN_KISA_YOLU_CIZ", {u"En Kısa Yolu Çiz", u"Find the Shorthest Route"}},  // 267
    {u"ENLEM", {u"Enlem", u"Latitude"}},  // 268
    {u"EPOSTA_ADRESI_HATALI_FORMATTA_GIRILDI", {u"E-posta adresi hatalı formatta girildi.", u"The e-mail address was entered in a wrong format."}},  // 269
    {u"E_POSTA_GONDER", {u"E-Posta Gönder", u"Send E-mail"}},  // 270
    {u"ESCAPE_BUTONU_DURUMU", {u"Escape Butonu Durumu"}},  // 271
    {u"ESP_SISTEMI_UYARI_LAMBASI", {u"ESP Sistemi Uyarı Lambası", u"ESP System Warning Lamp"}},  // 272
    {u"ETIKET", {u"Etiket", u"Label"}},  // 273
    {u"FEET_FT", {u"ft", u"ft"}},  // 274
    {u"FILTRE_KIRLILIGI", {u"Filtre Kirliliği"}},  // 275
    {u"FILTRELI_LISTE", {u"Filtreli Liste", u"Filtered List"}},  // 276
    {u"FIRMALAR", {u"Firmalar", u"Companies"}},  // 277
    {u"FIRMALAR_MARKALAR", {u"Firmalar / Markalar", u"Companies / Brands"}},  // 278
    {u"FORKLIFT_AKU_VOLTAJI", {u"Forklift Akü Voltajı", u"Forklift Battery Voltage"}},  // 279
    {u"FREN_HAVA_DEPOSU_1_BASINCI", {u"Fren Hava Deposu 1 Basıncı", u"Brake Air Tank 1 Pressure"}},  // 280
    {u"FREN_HAVA_DEPOSU_2_BASINCI", {u"Fren Hava Deposu 2 Basıncı", u"Brake Air Tank 2 Pressure"}},  // 281
    {u"FREN_PEDALI_DURUMU", {u"Fren Pedalı Durumu", u"Brake Pedal Status"}},  // 282
    {u"FREN_PEDALI_POZISYONU", {u"Fren Pedalı Pozisyonu", u"Brake Pedal Position"}},  // 283
    {u"GAZ_KELEBEGI_KONTROL_MODUL_UYARI_LAMBASI", {u"Gaz Kelebeği Kontrol Modül Uyarı Lambası", u"Throttle Control Module Warning Lamp"}},  // 284
    {u"GAZ_PEDALI_KICK_DOWN_SWITCH_DURUMU", {u"Gaz Pedalı Kick Down Switch Durumu", u"Accelerator Pedal Kick-Down Switch Status"}},  // 285
    {u"GAZ_PEDALI_POZISYONU", {u"Gaz Pedalı Pozisyonu", u"Accelerator Pedal Position"}},  // 286
    {u"GECMIS_IZLEME", {u"Geçmiş İzleme", u"Route History"}},  // 287
    {u"GENEL_OZET_RAPORLAR", {u"Genel Özet Raporlar", u"General Summary Reports"}},  // 288
    {u"GERCEK_YUZDE_TORK", {u"Gerçek Yüzde Tork", u"Actual Engine Torque (%)"}},  // 289
    {u"GERI_AL", {u"Geri Al", u"Undo"}},  // 290
    {u"GIRILEN_EPOSTA_ADRESI_BASKA_BIR_KULLANICIYA_KAYITLI", {u"Girilen e-posta adresi başka bir kullanıcıya kayıtlı.", u"The entered e-mail address is registered to another user."}},  // 291
    {u"GIRIS_BILGILERINIZ_ASAGIDADIR", {u"Giriş bilgileriniz aşağıdadır.", u"Your login information is below."}},  // 292
    {u"GNSS_BAGLANDI", {u"GNSS Bağlandı", u"GNSS Connected"}},  // 293
    {u"GNSS_BAGLANTISI_KESILDI", {u"GNSS Bağlantısı Kesildi", u"GNSS Connection Lost"}},  // 294
    {u"GOOGLE_ARAZI", {u"Google Arazi", u"Google Physical"}},  // 295
    {u"GOOGLE_ARAZI_KARMA", {u"Google Arazi Karma", u"Google Physical Hybrid"}},  // 296
    {u"GOOGLE_HARITA", {u"Google Harita", u"Google Map"}},  // 297
    {u"GOOGLE_UYDU", {u"Google Uydu", u"Google Satellite"}},  // 298
    {u"GOOGLE_UYDU_KARMA", {u"Google Uydu Karma", u"Google Satellite Hybrid"}},  // 299
    {u"GOREV_BASLADI", {u"Görev Başladı", u"Task Started"}},  // 300
    {u"Gorev_Baslangic", {u"Görev Başlangıç", u"Task Start"}},  // 301
    {u"GOREV_ONAYLANDI", {u"Görev Onaylandı", u"Task Confirmed"}},  // 302
    {u"GOREV_SONA_ERDI", {u"Görev Sona Erdi", u"Task Ended"}},  // 303
    {u"GORULEN_GPS_UYDU_SAYISI", {u"Görülen GPS Uydu Sayısı", u"Number Of GPS Satellites"}},  // 304
    {u"GORUNUM", {u"Görünüm", u"View"}},  // 305
    {u"GOSTER", {u"Göster", u"Show"}},  // 306
    {u"GOSTERIM_SEKLI", {u"Gösterim Şekli", u"View Mode"}},  // 307
    {u"GPRS_BAGLANTISI_KURULDU", {u"GPRS Bağlantısı Kuruldu", u"GPRS Connection Established"}},  // 308
    {u"GPS", {u"GPS", u"GPS"}},  // 309
    {u"GPS_KAPSAMINA_GIRILDI", {u"GPS Kapsamına Girildi", u"Entered GPS Coverage"}},  // 310
    {u"GPS_KAPSAMINDAN_CIKILDI", {u"GPS Kapsamından Çıkıldı", u"Left GPS Coverage"}},  // 311
    {u"GPS_MESAFE_SAYACI_DEGISTIRILDI", {u"GPS Mesafe Sayacı Değiştirildi", u"GPS Odometer Changed"}},  // 312
    {u"GPS_SINYAL_ARIZASI", {u"GPS Sinyal Arızası", u"GPS Signal Failure"}},  // 313
    {u"GPS_SINYAL_ARIZASI_SONA_ERDI", {u"GPS Sinyal Arızası Sona Erdi", u"GPS Signal Failure Ended"}},  // 314
    {u"GPS_SINYALI_ALAMAYAN_ARACLAR", {u"GPS Sinyali Alamayan Araçlar", u"Vehicles That Cannot Receive GPS Signal"}},  // 315
    {u"GPS_SINYALI_ALAMAYANLAR", {u"GPS Sinyali Alamayanlar", u"No GPS Signal"}},  // 316
    {u"GPS_SINYALI_ALINAMIYOR", {u"GPS Sinyali Alınamıyor", u"No GPS Signal"}},  // 317
    {u"GRUP", {u"Grup", u"Group"}},  // 318
    {u"GSM_TELEFON_NO", {u"GSM Telefon No", u"Cell Phone Number"}},  // 319
    {u"GUN__gun", {u"gün", u"day(s)"}},  // 320
    {u"GUN_Gun", {u"Gün", u"Day"}},  // 321
    {u"GUN_ICI", {u"Gün İçi", u"Within The Day"}},  // 322
    {u"GUNLUK_MESAFE", {u"Günlük Mesafe", u"Daily Distance"}},  // 323
    {u"HACIM", {u"Hacim", u"Volume"}},  // 324
    {u"HARARET", {u"Hararet", u"Engine Overheating"}},  // 325
    {u"HAREKET_ALARMI", {u"Hareket Alarmı", u"Motion Alarm"}},  // 326
    {u"HAREKET_BASLADI", {u"Hareket Başladı", u"Movement Started"}},  // 327
    {u"HAREKET_HALINDEYKEN_BAGLANTI_KESILDI", {u"Hareket Halindeyken Bağlantı Kesildi", u"Connection Lost While Moving"}},  // 328
    {u"HAREKETLI_ARACLAR", {u"Hareketli Araçlar", u"Moving Vehicles"}},  // 329
    {u"HAREKETLI_BOLGE", {u"Hareketli Bölge", u"Moving Region"}},  // 330
    {u"HAREKETLI_BOLGEDEN_CIKIS", {u"Hareketli Bölgeden Çıkış", u"Moving Region Exit"}},  // 331
    {u"HAREKETLI_BOLGEYE_GIRIS", {u"Hareketli Bölgeye Giriş", u"Moving Region Entry"}},  // 332
    {u"HAREKETLI_CIHAZLAR", {u"Hareketli Cihazlar", u"Moving Devices"}},  // 333
    {u"HAREKET_SONA_ERDI", {u"Hareket Sona Erdi", u"Movement Ended"}},  // 334
    {u"HAREKET_SURESI", {u"Hareket Süresi", u"Moving Duration"}},  // 335
    {u"HARITA", {u"Harita", u"Map"}},  // 336
    {u"HARITADA_ARAC_GRUPLAMA", {u"Haritada Araç Gruplama", u"Vehicle Clustering"}},  // 337
    {u"HARITADA_GOSTER", {u"Haritada Göster", u"Show on Map"}},  // 338
    {u"HARITADAKI_ARACLAR", {u"Haritadaki Araçlar", u"Vehicles On Map"}},  // 339
    {u"HARITADAKI_CIHAZLAR", {u"Haritadaki Cihazlar", u"Devices On Map"}},  // 340
    {u"HARITA_GORUNUMUNU_ESITLE", {u"Harita Görünümünü Eşitle", u"Synchronize Map Views"}},  // 341
    {u"HARITA_HIZ_ALARMI", {u"Harita Hız Alarmı", u"Map Speed Alarm"}},  // 342
    {u"HARITA_HIZ_ALARMI_SONA_ERDI", {u"Harita Hız Alarmı Sona Erdi", u"Map Speed Alarm Ended"}},  // 343
    {u"HARITA_HIZ_LIMITI", {u"Harita Hız Limiti", u"Map Speed Limit"}},  // 344
    {u"HARITA_KONTROL_CUBUGU", {u"Harita Kontrol Çubuğu", u"Map Control Bar"}},  // 345
    {u"HATA_DURUMU", {u"Hata Durumu", u"Error Status"}},  // 346
    {u"HATA_KODU", {u"Hata Kodu", u"Error Code"}},  // 347
    {u"HATALI_KART", {u"Hatalı kart", u"Faulty card"}},  // 348
    {u"HATALI_KART_HATA_NO_2", {u"Hatalı kart (Hata 2)", u"Faulty card (Error 2)"}},  // 349
    {u"HATALI_SICAKLIK_DEGERI", {u"Hatalı Sıcaklık Değeri", u"Invalid Temperature Value"}},  // 350
    {u"HATALI_SICAKLIK_SENSOR_1", {u"Hatalı Sıcaklık (Sensör 1)", u"Faulty Temperature Sensor 1"}},  // 351
    {u"HATALI_SICAKLIK_SENSOR_2", {u"Hatalı Sıcaklık (Sensör 2)", u"Faulty Temperature Sensor 2"}},  // 352
    {u"HATALI_SICAKLIK_SENSOR_3", {u"Hatalı Sıcaklık (Sensör 3)", u"Faulty Temperature Sensor 3"}},  // 353
    {u"HATALI_SICAKLIK_SENSOR_4", {u"Hatalı Sıcaklık (Sensör 4)", u"Faulty Temperature Sensor 4"}},  // 354
    {u"HATALI_SURUCU_SIFRESI", {u"Hatalı Sürücü Şifresi", u"Wrong Driver Password"}},  // 355
    {u"HEATING_LOOP_TEMPERATURE", {u"Heating Loop Temperature", u"Heating Loop Temperature"}},  // 356
    {u"HIDROLIK_SISTEM_BASINCI", {u"Hidrolik Sistem Basıncı"}},  // 357
    {u"HIZ", {u"Hız", u"Speed"}},  // 358
    {u"HIZ_ALARMI", {u"Hız Alarmı", u"Speed Alarm"}},  // 359
    {u"HIZ_ALARMI_SONA_ERDI", {u"Hız Alarmı Sona Erdi", u"Speed Alarm Ended"}},  // 360
    {u"HIZ_ASIM_IHLAL_SEVIYESI", {u"Hız Aşım İhlal Seviyesi", u"Speeding Violation Level"}},  // 361
    {u"HIZ_BIRIMI", {u"Hız Birimi", u"Speed Unit"}},  // 362
    {u"HIZLI_LASTIK_BASINC_DUSUSU", {u"Hızlı Lastik Basınç Düşüşü", u"Rapid Tire Leak"}},  // 363
    {u"HUCRE_BOLGE_BILGISI", {u"Hücre Bölge Bilgisi", u"Cell Location Info"}},  // 364
    {u"IKINCI_BOLGE_ICI_HIZ_ALARMI", {u"İkinci Bölge İçi Hız Alarmı", u"Second In-Region Speed Alarm"}},  // 365
    {u"IKINCI_BOLGE_ICI_HIZ_ALARMI_SONA_ERDI", {u"İkinci Bölge İçi Hız Alarmı Sona Erdi", u"Second In-Region Speed Alarm Ended"}},  // 366
    {u"IKINCI_DEPO_KAPAGI_ACILDI", {u"İkinci Depo Kapağı Açıldı", u"Second Tank Cover Opened"}},  // 367
    {u"IKINCI_DEPO_KAPAGI_KAPANDI", {u"İkinci Depo Kapağı Kapandı", u"Second Tank Cover Closed"}},  // 368
    {u"IKINCI_HIZ_ALARMI", {u"İkinci Hız Alarmı", u"Second Speed Alarm"}},  // 369
    {u"IKINCI_HIZ_ALARMI_SONA_ERDI", {u"İkinci Hız Alarmı Sona Erdi", u"Second Speed Alarm Ended"}},  // 370
    {u"IKINCI_OTOYOL_HIZ_ALARMI", {u"İkinci Otoyol Hız Alarmı", u"Second Highway Speed Alarm"}},  // 371
    {u"IKINCI_OTOYOL_HIZ_ALARMI_SONA_ERDI", {u"İkinci Otoyol Hız Alarmı Sona Erdi", u"Second Highway Speed Alarm Ended"}},  // 372
    {u"IKINCI_ROTA_HIZ_ALARMI", {u"İkinci Rota Hız Alarmı", u"Second Route Speed Alarm"}},  // 373
    {u"IKINCI_ROTA_HIZ_ALARMI_SONA_ERDI", {u"İkinci Rota Hız Alarmı Sona Erdi", u"Second Route Speed Alarm Ended"}},  // 374
    {u"IKINCI_SEHIR_DISI_HIZ_ALARMI", {u"İkinci Şehir Dışı Hız Alarmı", u"Second Out-of-Town Speed Alarm"}},  // 375
    {u"IKINCI_SEHIR_DISI_HIZ_ALARMI_SONA_ERDI", {u"İkinci Şehir Dışı Hız Alarmı Sona Erdi", u"Second Out-of-Town Speed Alarm Ended"}},  // 376
    {u"IKINCI_SEHIR_ICI_HIZ_ALARMI", {u"İkinci Şehir İçi Hız Alarmı", u"Second In-Town Speed Alarm"}},  // 377
    {u"IKINCI_SEHIR_ICI_HIZ_ALARMI_SONA_ERDI", {u"İkinci Şehir İçi Hız Alarmı Sona Erdi", u"Second In-Town Speed Alarm Ended"}},  // 378
    {u"IKINCI_YAKIT_DEPOSU_ALT_TAPA_KAPAGI_ACILDI", {u"İkinci Yakıt Deposu Alt Tapa Kapağı Açıldı", u"Second Fuel Tank Drain Plug Cover Opened"}},  // 379
    {u"IKINCI_YAKIT_DEPOSU_ALT_TAPA_KAPAGI_KAPANDI", {u"İkinci Yakıt Deposu Alt Tapa Kapağı Kapandı", u"Second Fuel Tank Drain Plug Cover Closed"}},  // 380
    {u"IKINCI_YAKIT_DEPOSU_SAMANDIRA_KAPAGI_ACILDI", {u"İkinci Yakıt Deposu Şamandıra Kapağı Açıldı", u"Second Fuel Tank Float Cover Opened"}},  // 381
    {u"IKINCI_YAKIT_DEPOSU_SAMANDIRA_KAPAGI_KAPANDI", {u"İkinci Yakıt Deposu Şamandıra Kapağı Kapandı", u"Second Fuel Tank Float Cover Closed"}},  // 382
    {u"IKON", {u"İkon", u"Icon"}},  // 383
    {u"IKON_GRUBU", {u"İkon Grubu", u"Icon Group"}},  // 384
    {u"IKONLAR", {u"İkonlar", u"Icons"}},  // 385
    {u"ILCE", {u"İlçe", u"Town"}},  // 386
    {u"ILETISIM_ARIZA", {u"İletişim Arıza", u"Communication Failure"}},  // 387
    {u"ILETISIM_ARIZA_SONA_ERDI", {u"İletişim Arıza Sona Erdi", u"Communication Failure Ended"}},  // 388
    {u"ILK_EKRAN", {u"İlk Ekran", u"Startup Screen"}},  // 389
    {u"ILK_HAREKET_ZAMANI", {u"İlk Hareket Zamanı", u"First Movement Time"}},  // 390
    {u"ILK_KONTAK_ACILDI_ALARMI", {u"İlk Kontak Açıldı Alarmı", u"First Ignition On Alarm"}},  // 391
    {u"IntakeAirTemperature", {u"Intake Air Temperature", u"Intake Air Temperature"}},  // 392
    {u"IntakeManifoldAbsolutePressure1", {u"Intake Manifold Absolute Pressure 1", u"Intake Manifold Absolute Pressure"}},  // 393
    {u"INVERTER_CURRENT", {u"Inverter Current", u"Inverter Current"}},  // 394
    {u"INVERTER_DELTA_TEMPERATURE", {u"Inverter Delta Temperature", u"Inverter Delta Temperature"}},  // 395
    {u"INVERTER_STATE", {u"Inverter State", u"Inverter State"}},  // 396
    {u"INVERTER_TEMPERATURE", {u"Inverter Temperature", u"Inverter Temperature"}},  // 397
    {u"INVERTER_VOLTAGE", {u"Inverter Voltage", u"Inverter Voltage"}},  // 398
    {u"IS_KULLANIMINDA", {u"İş Kullanımında", u"In Business Use"}},  // 399
    {u"IZ_GOSTER", {u"İz Göster", u"Show Trace"}},  // 400
    {u"KABLO_BAGLANTI_HATASI", {u"Kablo Bağlantı Hatası", u"Cable Connection Error"}},  // 401
    {u"KALIBRE_EDILMEMIS_YUK_AGIRLIGI", {u"Kalibre Edilmemiş Yük Ağırlığı", u"Uncalibrated Load Weight"}},  // 402
    {u"KAMERA_GORUNTUSUNU_AC", {u"Kamera Görüntüsünü Aç", u"Open Camera View"}},  // 403
    {u"KAPI_ACIK_KALDI", {u"Kapı Açık Kaldı", u"Door Left Open"}},  // 404
    {u"KAPI_ACIK_KALDI_SENSOR_1", {u"Kapı Açık Kaldı (Sensör 1)", u"Door Left Open (Sensor 1)"}},  // 405
    {u"KAPI_ACIK_KALDI_SENSOR_2", {u"Kapı Açık Kaldı (Sensör 2)", u"Door Left Open (Sensor 2)"}},  // 406
    {u"KAPI_ACIK_KALDI_SENSOR_3", {u"Kapı Açık Kaldı (Sensör 3)", u"Door Left Open (Sensor 3)"}},  // 407
    {u"KAPI_ACIK_KALDI_SENSOR_4", {u"Kapı Açık Kaldı (Sensör 4)", u"Door Left Open (Sensor 4)"}},  // 408
    {u"KAPI_ACIK_KALDI_SENSOR_5", {u"Kapı Açık Kaldı (Sensör 5)", u"Door Left Open (Sensor 5)"}},  // 409
    {u"KAPI_ACIK_KALDI_SENSOR_6", {u"Kapı Açık Kaldı (Sensör 6)", u"Door Left Open (Sensor 6)"}},  // 410
    {u"KAPI_ACILDI", {u"Kapı Açıldı", u"Door Opened"}},  // 411
    {u"KAPI_ACILDI_SENSOR_1", {u"Kapı Açıldı (Sensör 1)", u"Door Opened (Sensor 1)"}},  // 412
    {u"KAPI_ACILDI_SENSOR_2", {u"Kapı Açıldı (Sensör 2)", u"Door Opened (Sensor 2)"}},  // 413
    {u"KAPI_ACILDI_SENSOR_3", {u"Kapı Açıldı (Sensör 3)", u"Door Opened (Sensor 3)"}},  // 414
    {u"KAPI_ACILDI_SENSOR_4", {u"Kapı Açıldı (Sensör 4)", u"Door Opened (Sensor 4)"}},  // 415
    {u"KAPI_ACILDI_SENSOR_5", {u"Kapı Açıldı (Sensör 5)", u"Door Opened (Sensor 5)"}},  // 416
    {u"KAPI_ACILDI_SENSOR_6", {u"Kapı Açıldı (Sensör 6)", u"Door Opened (Sensor 6)"}},  // 417
    {u"KAPI_KAPANDI", {u"Kapı Kapandı", u"Door Closed"}},  // 418
    {u"KAPI_KAPANDI_SENSOR_1", {u"Kapı Kapandı (Sensör 1)", u"Door Closed (Sensor 1)"}},  // 419
    {u"KAPI_KAPANDI_SENSOR_2", {u"Kapı Kapandı (Sensör 2)", u"Door Closed (Sensor 2)"}},  // 420
    {u"KAPI_KAPANDI_SENSOR_3", {u"Kapı Kapandı (Sensör 3)", u"Door Closed (Sensor 3)"}},  // 421
    {u"KAPI_KAPANDI_SENSOR_4", {u"Kapı Kapandı (Sensör 4)", u"Door Closed (Sensor 4)"}},  // 422
    {u"KAPI_KAPANDI_SENSOR_5", {u"Kapı Kapandı (Sensör 5)", u"Door Closed (Sensor 5)"}},  // 423
    {u"KAPI_KAPANDI_SENSOR_6", {u"Kapı Kapandı (Sensör 6)", u"Door Closed (Sensor 6)"}},  // 424
    {u"KAPI_SENSOR_1", {u"Kapı (Sensör 1)", u"Door (Sensor 1)"}},  // 425
    {u"KAPI_SENSOR_2", {u"Kapı (Sensör 2)", u"Door (Sensor 2)"}},  // 426
    {u"KAPI_SENSOR_3", {u"Kapı (Sensör 3)", u"Door (Sensor 3)"}},  // 427
    {u"KAPI_SENSOR_4", {u"Kapı (Sensör 4)", u"Door (Sensor 4)"}},  // 428
    {u"KAPI_TARIHI_SENSOR_1", {u"Kapı Tarihi (Sensör 1)", u"Door Date (Sensor 1)"}},  // 429
    {u"KAPI_TARIHI_SENSOR_2", {u"Kapı Tarihi (Sensör 2)", u"Door Date (Sensor 2)"}},  // 430
    {u"KAPI_TARIHI_SENSOR_3", {u"Kapı Tarihi (Sensör 3)", u"Door Date (Sensor 3)"}},  // 431
    {u"KAPI_TARIHI_SENSOR_4", {u"Kapı Tarihi (Sensör 4)", u"Door Date (Sensor 4)"}},  // 432
    {u"KAPUT_DURUMU", {u"Kaput Durumu", u"Hood Status"}},  // 433
    {u"KARGO_AGIRLIGI", {u"Kargo Ağırlığı", u"Cargo Weight"}},  // 434
    {u"KART_KULLANIM_SURESI", {u"Kart Kullanım Süresi", u"Card Usage Duration"}},  // 435
    {u"KATEGORI", {u"Kategori", u"Catagory"}},  // 436
    {u"KAYDEDEN", {u"Kaydeden", u"Saved By"}},  // 437
    {u"KAYDET", {u"Kaydet", u"Save"}},  // 438
    {u"KAYIT", {u"kayıt", u"item(s)"}},  // 439
    {u"KAYIT_TARIHI", {u"Kayıt Tarihi", u"Record Date"}},  // 440
    {u"Kaynak", {u"Kaynak", u"Source"}},  // 441
    {u"KAZA", {u"Kaza", u"Accident"}},  // 442
    {u"KAZA_KUVVET_YONU", {u"Kaza Kuvvet Yönü", u"Accident Force Direction"}},  // 443
    {u"KELEPCE_ACILDI", {u"Kelepçe Açıldı", u"Clamp Opened"}},  // 444
    {u"KELEPCE_KAPATILDI", {u"Kelepçe Kapatıldı", u"Clamp Closed"}},  // 445
    {u"KELEPCE_KAPSAMA_ALANI_DISINDA", {u"Kelepçe Kapsama Alanı Dışında", u"Clamp Out of Coverage"}},  // 446
    {u"KELEPCE_KAPSAMA_ALANINDA", {u"Kelepçe Kapsama Alanında", u"Clamp In Coverage"}},  // 447
    {u"KINEMATIC", {u"Kinematik", u"Kinematic"}},  // 448
    {u"KISA_FAR_DURUMU", {u"Kısa Far Durumu", u"Low Beam Status"}},  // 449
    {u"KISISEL_KULLANIM_BASLADI", {u"Kişisel Kullanım Başladı", u"Personal Use Started"}},  // 450
    {u"KISISEL_KULLANIM_SONA_ERDI", {u"Kişisel Kullanım Sona Erdi", u"Personal Use Ended"}},  // 451
    {u"KLIMA_DURUMU", {u"Klima Durumu", u"Air Conditioning Status"}},  // 452
    {u"KM", {u"km", u"km"}},  // 453
    {u"KM_PER_HR", {u"km/sa", u"km/h"}},  // 454
    {u"kn", {u"kn", u"kn"}},  // 455
    {u"Kod", {u"Kod", u"Code"}},  // 456
    {u"KONTAK_ACIK", {u"Kontak Açık", u"Ignition On"}},  // 457
    {u"KONTAK_ACIK_SURESI", {u"Kontak Açık Süresi", u"Ignition On Duration"}},  // 458
    {u"KONTAK_ACILDI", {u"Kontak Açıldı", u"Ignition Switched On"}},  // 459
    {u"KONTAK_KAPALI", {u"Kontak Kapalı", u"Ignition Off"}},  // 460
    {u"KONTAK_KAPANDI", {u"Kontak Kapandı", u"Ignition Switched Off"}},  // 461
    {u"KONTEYNER_KALDIRMA_SAYISI", {u"Konteyner Kaldırma Sayısı"}},  // 462
    {u"KONTROLSUZ_SAGA_DONUS", {u"Kontrolsüz Sağa Dönüş", u"Uncontrolled Right Turn"}},  // 463
    {u"KONTROLSUZ_SOLA_DONUS", {u"Kontrolsüz Sola Dönüş", u"Uncontrolled Left Turn"}},  // 464
    {u"KONUM_BILGISI", {u"Konum Bilgisi", u"Location Information"}},  // 465
    {u"KONUM_BILGISI_ALINAMIYOR", {u"Konum bilgisi alınamıyor", u"Location Information is not available"}},  // 466
    {u"KONUM_BILGISI_ALINAN_ARACLAR", {u"Konum Bilgisi Alınan Araçlar", u"Vehicles That Send Location Information"}},  // 467
    {u"KONUM_BILGISI_ALINAN_CIHAZLAR", {u"Konum Bilgisi Alınan Cihazlar", u"Devices That Send Location Information"}},  // 468
    {u"KOY", {u"Köy", u"Village"}},  // 469
    {u"KULLANICI_ADI", {u"Kullanıcı Adı", u"Username"}},  // 470
    {u"KULLANICI_ADI_VEYA_SIFRE_HATALI", {u"Kullanıcı adı veya şifre hatalı.", u"Wrong username or password."}},  // 471
    {u"KULLANICI_BILGILERI", {u"Kullanıcı Bilgileri", u"User Information"}},  // 472
    {u"KULLANICI_BILGILERINIZ_KAYITLI_EPOSTA_ADRESINE_GONDERILMISTIR", {u"Kullanıcı bilgileriniz kayıtlı e-posta adresine gönderilmiştir.", u"Your user information has been sent to your registered e-mail address."}},  // 473
    {u"KULLANICI_BINA", {u"Kullanıcı Bina", u"User Building"}},  // 474
    {u"KULLANICI_CIHAZI_KAPATMAYI_BASLATTI", {u"Kullanıcı Cihazı Kapatmayı Başlattı", u"User Started Turning Off the Device"}},  // 475
    {u"KULLANICI_IKONLARI", {u"Kullanıcı İkonları", u"User Icons"}},  // 476
    {u"KULLANICI_TANIMLAMA", {u"Kullanıcı Tanımlama", u"User Definition"}},  // 477
    {u"KURTARMA_BUTONU_DURUMU", {u"Kurtarma Butonu Durumu"}},  // 478
    {u"KUZEY", {u"Kuzey", u"North"}},  // 479
    {u"LASTIK_BASINCI", {u"Lastik Basıncı", u"Tire Pressure"}},  // 480
    {u"LASTIK_BASINC_SISTEMI_UYARI_LAMBASI", {u"Lastik Basınç Sistemi Uyarı Lambası", u"Tire Pressure System Warning Lamp"}},  // 481
    {u"LASTIK_SICAKLIGI", {u"Lastik Sıcaklığı", u"Tire Temperature"}},  // 482
    {u"Lastik", {u"Lastik", u"Tire"}},  // 483
    {u"LISTEDE_GOSTER", {u"Listede Göster", u"Show In List"}},  // 484
    {u"LISTEYI_KAYDET", {u"Listeyi Kaydet", u"Save the List"}},  // 485
    {u"LISTEYI_YASLA", {u"Listeyi Yasla", u"Align List"}},  // 486
    {u"LITRE_liters", {u"litre", u"liter"}},  // 487
    {u"LOG", {u"Log", u"Log"}},  // 488
    {u"LT_PER_HR", {u"lt/sa", u"lt/hr"}},  // 489
    {u"LT_PER_100KM", {u"lt/100km", u"lt/100km"}},  // 490
    {u"LUTFEN_BINANIN_YERINI_HARITADA_ISARETLEYINIZ", {u"Lütfen binanın yerini haritada işaretleyiniz.", u"Please mark the building location on the map."}},  // 491
    {u"MAFAirFlowRate", {u"MAF Air Flow Rate", u"MAF Air Flow Rate"}},  // 492
    {u"MAHALLE", {u"Mahalle", u"Neighbourhood"}},  // 493
    {u"MAKS_DURAKLAMA_SURESINDEN_DAHA_FAZLA_BOLGEDE_KALINDI", {u"Maks Duraklama Süresinden Daha Fazla Bölgede Kalındı", u"Stayed in Region Longer Than Max. Stop Duration"}},  // 494
    {u"MAKSIMUM_SICAKLIK", {u"Maksimum Sıcaklık", u"Maximum Temperature"}},  // 495
    {u"MANEVRA_ALARMI", {u"Manevra Alarmı"}},  // 496
    {u"MANEVRA_YAPAN_TEKNELER", {u"Manevra Yapan Tekneler"}},  // 497
    {u"MANUEL_TETIKLENEN_KAZA", {u"Manuel Tetiklenen Kaza", u"Manually Triggered Accident"}},  // 498
    {u"MARKA", {u"Marka", u"Brand"}},  // 499
    {u"MARKALAR", {u"Markalar", u"Brands"}},  // 500
    {u"MAX_CELL_VOLTAGE", {u"Max Cell Voltage", u"Max Cell Voltage"}},  // 501
    {u"MESAFE", {u"Mesafe", u"Distance"}},  // 502
    {u"MESAFE_OLCME", {u"Mesafe Ölçme", u"Measure Distance"}},  // 503
    {u"MESAFE_SAYACI", {u"Mesafe Sayacı", u"Odometer"}},  // 504
    {u"MESAFE_SAYACI_DEGISTIRILDI", {u"Mesafe Sayacı Değiştirildi", u"Odometer Changed"}},  // 505
    {u"METRE_M", {u"m", u"m"}},  // 506
    {u"MEVCUT_TORK", {u"Mevcut Tork", u"Current Torque"}},  // 507
    {u"MEVCUT_VITES", {u"Mevcut Vites", u"Current Gear"}},  // 508
    {u"MIKSER_DONUS_HIZI", {u"Mikser Dönüş Hızı", u"Mixer Turning Speed"}},  // 509
    {u"MIKSER_DONUS_YONU", {u"Mikser Dönüş Yönü", u"Mixer Turning Direction"}},  // 510
    {u"MIKSER_DURDU", {u"Mikser Durdu", u"Mixer Stopped"}},  // 511
    {u"MIKSER_SAGA_DONUYOR", {u"Mikser Sağa Dönüyor", u"Mixer Turning Right"}},  // 512
    {u"MIKSER_SOLA_DONUYOR", {u"Mikser Sola Dönüyor", u"Mixer Turning Left"}},  // 513
    {u"MIL", {u"mil", u"mile"}},  // 514
    {u"MIN_CELL_VOLTAGE", {u"Min Cell Voltage", u"Min Cell Voltage"}},  // 515
    {u"MINIMUM_SICAKLIK", {u"Minimum Sıcaklık", u"Minimum Temperature"}},  // 516
    {u"MODEL", {u"Model", u"Model"}},  // 517
    {u"MOTOR_ARIZA_LAMBASI", {u"Motor Arıza Lambası", u"Engine Malfunction Lamp"}},  // 518
    {u"MOTOR_CALISMAYA_BASLADI", {u"Motor Çalışmaya Başladı", u"Engine Started"}},  // 519
    {u"MOTOR_DELTA_TEMPERATURE", {u"Motor Delta Temperature", u"Motor Delta Temperature"}},  // 520
    {u"MOTOR_DEVRI", {u"Motor Devri", u"Engine Speed"}},  // 521
    {u"MOTOR_DURDU", {u"Motor Durdu", u"Engine Stopped"}},  // 522
    {u"MOTOR_SICAKLIGI_SAG", {u"Motor Sıcaklığı Sağ", u"Engine Temperature Right"}},  // 523
    {u"MOTOR_SICAKLIGI_SOL", {u"Motor Sıcaklığı Sol", u"Engine Temperature Left"}},  // 524
    {u"MOTOR_SOGUTMA_SUYU_SICAKLIGI", {u"Motor Soğutma Suyu Sıcaklığı", u"Engine Coolant Temperature"}},  // 525
    {u"MOTOR_TEMPERATURE", {u"Motor Temperature", u"Motor Temperature"}},  // 526
    {u"MOTOR_VELOCITY", {u"Motor Velocity", u"Motor Velocity"}},  // 527
    {u"MOTOR_YAG_BASINCI", {u"Motor Yağ Basıncı", u"Engine Oil Pressure"}},  // 528
    {u"MOTOR_YAGI_SEVIYESI", {u"Motor Yağı Seviyesi", u"Engine Oil Level"}},  // 529
    {u"MOTOR_YAGI_SICAKLIGI", {u"Motor Yağı Sıcaklığı", u"Engine Oil Temperature"}},  // 530
    {u"MOTOR_YUKU", {u"Motor Yükü", u"Engine Load"}},  // 531
    {u"MPH", {u"mph", u"mph"}},  // 532
    {u"NEM", {u"Nem", u"Humidity"}},  // 533
    {u"NEM_ALARMI", {u"Nem Alarmı", u"Humidity Alarm"}},  // 534
    {u"NEM_TARIHI", {u"Nem Tarihi", u"Humidity Info Date"}},  // 535
    {u"NITELIKLER", {u"Nitelikler", u"Attributes"}},  // 536
    {u"NM", {u"nm", u"nm"}},  // 537
    {u"NOKTA", {u"Nokta", u"Dot"}},  // 538
    {u"NOKTA_VE_CIZGI", {u"Nokta ve Çizgi", u"Dot and Line"}},  // 539
    {u"NO_NUMARA", {u"No", u"No."}},  // 540
    {u"OBD", {u"OBD", u"OBD"}},  // 541
    {u"OBD_DEGERLERI", {u"OBD Değerleri", u"OBD Values"}},  // 542
    {u"OBD_MODULU_SOKULDU", {u"OBD Modülü Söküldü", u"OBD Module Removed"}},  // 543
    {u"OKUYUCU_CALISMIYOR", {u"Okuyucu çalışmıyor", u"Card reader is not working"}},  // 544
    {u"OLASI_ARIZA_DURUMU", {u"Olası Arıza Durumu", u"Possible Failure"}},  // 545
    {u"OLASI_CIHAZ_MUDAHALESI", {u"Olası Cihaz Müdahalesi", u"Possible Device Tampering"}},  // 546
    {u"OLASI_KAZA", {u"Olası Kaza", u"Possible Accident"}},  // 547
    {u"OLASI_KAZA_ALARMI_G_SENSOR", {u"Olası Kaza Alarmı (G Sensör)", u"Possible Accident Alarm (G Sensor)"}},  // 548
    {u"OLASI_KAZA_DURUMU_SONA_ERDI", {u"Olası Kaza Durumu Sona Erdi", u"Possible Accident Ended"}},  // 549
    {u"OLASI_KAZA_DURUMU_SONLANDIRILDI", {u"Olası Kaza Durumu Sonlandırıldı", u"Possible Accident Terminated"}},  // 550
    {u"OLASI_KAZA_G_SENSOR", {u"Olası Kaza (G Sensör)", u"Possible Accident (G Sensor)"}},  // 551
    {u"ON_AKS_SAG_TEKER_FREN_BALATA_KALINLIGI", {u"Ön Aks Sağ Teker Fren Balata Kalınlığı", u"Front Axle Right Wheel Brake Pad Thickness"}},  // 552
    {u"ON_AKS_SOL_TEKER_FREN_BALATA_KALINLIGI", {u"Ön Aks Sol Teker Fren Balata Kalınlığı", u"Front Axle Left Wheel Brake Pad Thickness"}},  // 553
    {u"ORTALAMA_HIZ", {u"Ortalama Hız", u"Average Speed"}},  // 554
    {u"ORTALAMA_TUKETIM", {u"Ortalama Tüketim", u"Average Consumption"}},  // 555
    {u"ORTALAMA_YAKIT_TUKETIM_HIZI", {u"Ortalama Yakıt Tüketim Hızı", u"Average Fuel Consumption Rate"}},  // 556
    {u"OTOBUS_BOS", {u"Otobüs boş", u"Bus is empty"}},  // 557
    {u"OTOBUS_DOLU", {u"Otobüs dolu", u"Bus is full"}},  // 558
    {u"OTOYOL_HIZ_ALARMI", {u"Otoyol Hız Alarmı", u"Highway Speed Alarm"}},  // 559
    {u"OTOYOL_HIZ_ALARMI_SONA_ERDI", {u"Otoyol Hız Alarmı Sona Erdi", u"Highway Speed Alarm Ended"}},  // 560
    {u"OZEL_KULLANIM_BASLANGICI", {u"Özel Kullanım Başlangıcı", u"Private Use Start"}},  // 561
    {u"OZEL_KULLANIMDA", {u"Özel Kullanımda", u"In Private Use"}},  // 562
    {u"OZEL_KULLANIM_SONU", {u"Özel Kullanım Sonu", u"Private Use End"}},  // 563
    {u"PACK_HIGHEST_TEMPERATURE", {u"Pack Highest Temperature", u"Pack Highest Temperature"}},  // 564
    {u"PACK_LOWEST_TEMPERATURE", {u"Pack Lowest Temperature", u"Pack Lowest Temperature"}},  // 565
    {u"PARAMETRE_HATASI", {u"Parametre hatası", u"Parameter error"}},  // 566
    {u"PARA_TORBASI_ARACA_YUKLENDI", {u"Para Torbası Araca Yüklendi", u"Money Bag Loaded Into Vehicle"}},  // 567
    {u"PARA_TORBASI_ARACTAN_INDIRILDI", {u"Para Torbası Araçtan İndirildi", u"Money Bag Unloaded From Vehicle"}},  // 568
    {u"PARK_HALINDEYKEN_BAGLANTI_KESILDI", {u"Park Halindeyken Bağlantı Kesildi", u"Connection Lost While Parked"}},  // 569
    {u"PARK_MODU_AKTIF", {u"Park Modu Aktif", u"Park Mode Active"}},  // 570
    {u"PARK_MODU_SONA_ERDI", {u"Park Modu Sona Erdi", u"Park Mode Ended"}},  // 571
    {u"PARTIKUL_FILTRE_UYARI_LAMBASI", {u"Partikül Filtre Uyarı Lambası", u"Particulate Filter Warning Lamp"}},  // 572
    {u"PERSONEL_KARTI_OKUTULDU", {u"Personel Kartı Okutuldu", u"Staff Card Read"}},  // 573
    {u"PIL_SARJ_SEVIYESI", {u"Pil Şarj Seviyesi", u"Battery Charge Level"}},  // 574
    {u"PIL_SARJ_SEVIYESI_DUSUK_OLAN_ARACLAR", {u"Pil Şarj Seviyesi Düşük Olan Araçlar", u"Devices with Low Battery"}},  // 575
    {u"PIL_SARJ_UYARISI", {u"Pil Şarj Uyarısı", u"Battery Charge Warning"}},  // 576
    {u"PLAKA", {u"Plaka", u"License Plate"}},  // 577
    {u"PLANLANAN_ZAMANDA_BOLGEDEN_CIKILDI", {u"Planlanan Zamanda Bölgeden Çıkıldı", u"Exited Region at Planned Time"}},  // 578
    {u"PLANLANAN_ZAMANDA_BOLGEDEN_CIKILMADI", {u"Planlanan Zamanda Bölgeden Çıkılmadı", u"Did Not Exit Region at Planned Time"}},  // 579
    {u"PLANLANAN_ZAMANDA_BOLGEYE_GIRILDI", {u"Planlanan Zamanda Bölgeye Girildi", u"Entered Region at Planned Time"}},  // 580
    {u"PLANLANAN_ZAMANDA_BOLGEYE_GIRILMEDI", {u"Planlanan Zamanda Bölgeye Girilmedi", u"Did Not Enter Region at Planned Time"}},  // 581
    {u"PLANLANAN_ZAMANDA_GUZERGAHA_BASLANMADI", {u"Planlanan Zamanda Güzergaha Başlanmadı", u"Route Not Started at Planned Time"}},  // 582
    {u"PLANLANAN_ZAMANDA_KONTAK_ACILDI", {u"Planlanan Zamanda Kontak Açıldı", u"Ignition Switched On at Planned Time"}},  // 583
    {u"PLANLANAN_ZAMANDA_KONTAK_ACILMADI", {u"Planlanan Zamanda Kontak Açılmadı", u"Ignition Not Switched On at Planned Time"}},  // 584
    {u"POSTA_KODU", {u"Posta Kodu", u"Postal Code"}},  // 585
    {u"PROGRAM", {u"Program", u"Program"}},  // 586
    {u"PTC_DUTY_CYCLE", {u"PTC Duty Cycle", u"PTC Duty Cycle"}},  // 587
    {u"RF_ETIKETI_UZAKLASTI", {u"RF Etiketi Uzaklaştı", u"RF Tag Moved Away"}},  // 588
    {u"RF_ETIKETI_YAKINLASTI", {u"RF Etiketi Yakınlaştı", u"RF Tag Came Near"}},  // 589
    {u"ROLANTI_ALARMI", {u"Rölanti Alarmı", u"Idling Alarm"}},  // 590
    {u"ROLANTI_ALARMI_SONA_ERDI", {u"Rölanti Alarmı Sona Erdi", u"Idling Alarm Ended"}},  // 591
    {u"ROLANTI_BASLADI", {u"Rölanti Başladı", u"Idling Started"}},  // 592
    {u"ROLANTIDE_ALARMI_GONDEREN_ARACLAR", {u"Rölantide Alarmı Gönderen Araçlar", u"Vehicles That Have Sent Idling Alarm"}},  // 593
    {u"ROLANTIDE_OLAN_ARACLAR", {u"Rölantide Olan Araçlar", u"Idling Vehicles"}},  // 594
    {u"ROLANTI_SONA_ERDI", {u"Rölanti Sona Erdi", u"Idling Ended"}},  // 595
    {u"ROLANTI_SURESI", {u"Rölanti Süresi", u"Idling Duration"}},  // 596
    {u"ROLANTI_TOPLAM_MOTOR_CALISMA_SURESI", {u"Rölanti Toplam Motor Çalışma Süresi", u"Idling Total Engine Run Time"}},  // 597
    {u"ROLANTI_YAKIT_TUKETIM_MIKTARI", {u"Rölanti Yakıt Tüketim Miktarı", u"Idling Fuel Consumption"}},  // 598
    {u"ROTA", {u"Rota", u"Route"}},  // 599
    {u"ROTADAN_CIKILDI", {u"Rotadan Çıkıldı", u"Exited Route"}},  // 600
    {u"ROTA_HIZ_ALARMI", {u"Rota Hız Alarmı", u"Route Speed Alarm"}},  // 601
    {u"ROTA_HIZ_ALARMI_SONA_ERDI", {u"Rota Hız Alarmı Sona Erdi", u"Route Speed Alarm Ended"}},  // 602
    {u"ROTA_IHLALI", {u"Rota İhlali", u"Route Violation"}},  // 603
    {u"ROTA_IHLALI_YAPAN_ARACLAR", {u"Rota İhlali Yapan Araçlar", u"Vehicles in Route Violation"}},  // 604
    {u"ROTA_OLARAK_KAYDET", {u"Rota Olarak Kaydet", u"Save As Route"}},  // 605
    {u"ROTAYA_GIRILDI", {u"Rotaya Girildi", u"Entered Route"}},  // 606
    {u"ROTA_ZAMANI_ASILDI", {u"Rota Zamanı Aşıldı", u"Route Time Exceeded"}},  // 607
    {u"ROUND_PER_MINUTE", {u"dev/dk", u"rpm"}},  // 608
    {u"RunTimeSinceEngineStart", {u"Run Time Since Engine Start", u"Run Time Since Engine Start"}},  // 609
    {u"SAAT_hours", {u"saat", u"hour(s)"}},  // 610
    {u"saat_hr", {u"sa", u"hr"}},  // 611
    {u"SAAT_Time", {u"Saat", u"Time"}},  // 612
    {u"SADECE_PROGRAMLI_BOLGELERI_GOSTER", {u"Sadece Programlı Bölgeleri Göster", u"Show Only Programmed Regions"}},  // 613
    {u"SAG_ARKA_KAPI", {u"Sağ Arka Kapı", u"Right Rear Door"}},  // 614
    {u"SAGA_SERT_DONUS", {u"Sağa Sert Dönüş", u"Sharp Right Turn"}},  // 615
    {u"SAGA_YASLA", {u"Sağa Yasla", u"Align Right"}},  // 616
    {u"SAG_KOR_NOKTA_ALARMI", {u"Sağ Kör Nokta Alarmı", u"Right Blind Spot Alarm"}},  // 617
    {u"SAG_KOR_NOKTA_CARPISMA_TEHLIKESI", {u"Sağ Kör Nokta Çarpışma Tehlikesi", u"Right Blind Spot Collision Danger"}},  // 618
    {u"SAG_SERIT_IHLALI", {u"Sağ Şerit İhlali", u"Right Lane Violation"}},  // 619
    {u"SAG_SINYAL_DURUMU", {u"Sağ Sinyal Durumu", u"Right Indicator Status"}},  // 620
    {u"SAHIBI", {u"Sahibi", u"Owner"}},  // 621
    {u"SANDAL", {u"Sandal", u"Boat"}},  // 622
    {u"saniye_sn", {u"sn", u"sec"}},  // 623
    {u"SARJ_DURUMU", {u"Şarj Durumu", u"Charge Status"}},  // 624
    {u"SARJ_DUZEYI", {u"Şarj Düzeyi", u"Charge Level"}},  // 625
    {u"SAVRULMA", {u"Savrulma", u"Skid"}},  // 626
    {u"SAYIN_KULLANICI", {u"Sayın Kullanıcı", u"Dear User"}},  // 627
    {u"SECILEN_KAYIT_SILINECEKTIR_DEVAM_ETMEK_ISTIYOR_MUSUNUZ", {u"Seçilen kayıt silinecektir. Devam etmek istiyor musunuz?", u"Are you sure you want to delete the selected record?"}},  // 628
    {u"SEFER_BASLADI", {u"Sefer Başladı", u"Trip Started"}},  // 629
    {u"SEFER_DEVAM_EDIYOR", {u"Sefer Devam Ediyor", u"Trip Continues"}},  // 630
    {u"SEFER_DURAKLATILDI", {u"Sefer Duraklatıldı", u"Trip Paused"}},  // 631
    {u"SEFER_SONA_ERDI", {u"Sefer Sona Erdi", u"Trip Ended"}},  // 632
    {u"SEHIR", {u"Şehir", u"City"}},  // 633
    {u"SEHIR_DISI_HIZ_ALARMI", {u"Şehir Dışı Hız Alarmı", u"Out-of-Town Speed Alarm"}},  // 634
    {u"SEHIR_DISI_HIZ_ALARMI_SONA_ERDI", {u"Şehir Dışı Hız Alarmı Sona Erdi", u"Out-of-Town Speed Alarm Ended"}},  // 635
    {u"SEHIR_ICI_HIZ_ALARMI", {u"Şehir İçi Hız Alarmı", u"In-Town Speed Alarm"}},  // 636
    {u"SEHIR_ICI_HIZ_ALARMI_SONA_ERDI", {u"Şehir İçi Hız Alarmı Sona Erdi", u"In-Town Speed Alarm Ended"}},  // 637
    {u"SEKMEYI_KAPAT", {u"Sekmeyi Kapat", u"Close Tab"}},  // 638
    {u"SENSOR", {u"Sensör", u"Sensor"}},  // 639
    {u"SENSORLER", {u"Sensörler", u"Sensors"}},  // 640
    {u"SERIT_DEGISTIRME_ALARMI", {u"Şerit Değiştirme Alarmı", u"Lane Change Alarm"}},  // 641
    {u"SERIT_IHLAL_STATUSU", {u"Şerit İhlal Statüsü", u"Lane Violation Status"}},  // 642
    {u"SERVIS", {u"Servis", u"Shuttle"}},  // 643
    {u"SERVIS_ARIZA_KODU", {u"Servis Arıza Kodu", u"Service Fault Code"}},  // 644
    {u"SERVIS_BAKIMINA_KALAN_GUN_SAYISI", {u"Servis Bakımına Kalan Gün Sayısı", u"Days to Service"}},  // 645
    {u"SERVIS_BAKIMINA_KALAN_MESAFE", {u"Servis Bakımına Kalan Mesafe", u"Distance to Service"}},  // 646
    {u"SERVIS_GUZERGAHA_BASLADI", {u"Servis Güzergaha Başladı", u"Shuttle Started Route"}},  // 647
    {u"SERVIS_GUZERGAHI_BITIRDI", {u"Servis Güzergahı Bitirdi", u"Shuttle Finished Route"}},  // 648
    {u"SERVIS_NO", {u"Servis No", u"School Bus"}},  // 649
    {u"SERVISTEN_SONRA_KATEDILEN_MESAFE", {u"Servisten Sonra Katedilen Mesafe", u"Distance Since Service"}},  // 650
    {u"SICAKLIK", {u"Sıcaklık", u"Temperature"}},  // 651
    {u"SICAKLIK_ALARMI", {u"Sıcaklık Alarmı", u"Temperature Alarm"}},  // 652
    {u"SICAKLIK_ALARMI_SENSOR_1", {u"Sıcaklık Alarmı (Sensör 1)", u"Temperature Alarm (Sensor 1)"}},  // 653
    {u"SICAKLIK_ALARMI_SENSOR_2", {u"Sıcaklık Alarmı (Sensör 2)", u"Temperature Alarm (Sensor 2)"}},  // 654
    {u"SICAKLIK_ALARMI_SENSOR_3", {u"Sıcaklık Alarmı (Sensör 3)", u"Temperature Alarm (Sensor 3)"}},  // 655
    {u"SICAKLIK_ALARMI_SENSOR_4", {u"Sıcaklık Alarmı (Sensör 4)", u"Temperature Alarm (Sensor 4)"}},  // 656
    {u"SICAKLIK_ALARMI_SONA_ERDI_SENSOR_1", {u"Sıcaklık Alarmı Sona Erdi (Sensör 1)", u"Temperature Alarm Ended (Sensor 1)"}},  // 657
    {u"SICAKLIK_ALARMI_SONA_ERDI_SENSOR_2", {u"Sıcaklık Alarmı Sona Erdi (Sensör 2)", u"Temperature Alarm Ended (Sensor 2)"}},  // 658
    {u"SICAKLIK_ALARMI_SONA_ERDI_SENSOR_3", {u"Sıcaklık Alarmı Sona Erdi (Sensör 3)", u"Temperature Alarm Ended (Sensor 3)"}},  // 659
    {u"SICAKLIK_ALARMI_SONA_ERDI_SENSOR_4", {u"Sıcaklık Alarmı Sona Erdi (Sensör 4)", u"Temperature Alarm Ended (Sensor 4)"}},  // 660
    {u"SICAKLIK_BILGISI_ALINAMIYOR", {u"Sıcaklık Bilgisi Alınamıyor", u"Temperature Information Can Not Be Received"}},  // 661
    {u"SICAKLIK_BILGISI_ALINAMIYOR_SENSOR_1", {u"Sıcaklık Bilgisi Alınamıyor (Sensör 1)", u"No Temperature Information (Sensor 1)"}},  // 662
    {u"SICAKLIK_BILGISI_ALINAMIYOR_SENSOR_2", {u"Sıcaklık Bilgisi Alınamıyor (Sensör 2)", u"No Temperature Information (Sensor 2)"}},  // 663
    {u"SICAKLIK_BILGISI_ALINAMIYOR_SENSOR_3", {u"Sıcaklık Bilgisi Alınamıyor (Sensör 3)", u"No Temperature Information (Sensor 3)"}},  // 664
    {u"SICAKLIK_BILGISI_ALINAMIYOR_SENSOR_4", {u"Sıcaklık Bilgisi Alınamıyor (Sensör 4)", u"No Temperature Information (Sensor 4)"}},  // 665
    {u"SICAKLIK_BILGISI_ALINIYOR_SENSOR_1", {u"Sıcaklık Bilgisi Alınıyor (Sensör 1)", u"Temperature Information Received (Sensor 1)"}},  // 666
    {u"SICAKLIK_BILGISI_ALINIYOR_SENSOR_2", {u"Sıcaklık Bilgisi Alınıyor (Sensör 2)", u"Temperature Information Received (Sensor 2)"}},  // 667
    {u"SICAKLIK_BILGISI_ALINIYOR_SENSOR_3", {u"Sıcaklık Bilgisi Alınıyor (Sensör 3)", u"Temperature Information Received (Sensor 3)"}},  // 668
    {u"SICAKLIK_BILGISI_ALINIYOR_SENSOR_4", {u"Sıcaklık Bilgisi Alınıyor (Sensör 4)", u"Temperature Information Received (Sensor 4)"}},  // 669
    {u"SICAKLIK_BILGISI_GONDERENLER", {u"Sıcaklık Bilgisi Gönderenler", u"Devices That Send Temperature Information"}},  // 670
    {u"SICAKLIK_BILGISI_GONDERMEYEN_CIHAZLAR", {u"Sıcaklık Bilgisi Göndermeyen Cihazlar", u"Devices That Do Not Send Temperature Information"}},  // 671
    {u"SICAKLIK_BILGISI_GONDERMEYENLER", {u"Sıcaklık Bilgisi Göndermeyenler", u"Devices That Do Not Send Temperature Information"}},  // 672
    {u"SICAKLIK_PERIYODIK_PROGRAM_SURESI", {u"Sıcaklık Periyodik Program Süresi", u"Temperature Periodic Program Interval"}},  // 673
    {u"SICAKLIK_SENSORLERI_TOLERANS_DEGERI_ASIMI", {u"Sıcaklık Sensörleri Tolerans Değeri Aşımı", u"Temperature Sensors Tolerance Exceeded"}},  // 674
    {u"SICAKLIK_SENSORLERI_TOLERANS_DEGERI_ASIMI_SONA_ERDI", {u"Sıcaklık Sensörleri Tolerans Değeri Aşımı Sona Erdi", u"Temperature Sensors Tolerance Exceeded Ended"}},  // 675
    {u"SICAKLIK_SENSORU", {u"Sıcaklık Sensörü", u"Temperature Sensor"}},  // 676
    {u"SICAKLIK_SENSOR_1", {u"Sıcaklık (Sensör 1)", u"Temperature (Sensor 1)"}},  // 677
    {u"SICAKLIK_SENSOR_2", {u"Sıcaklık (Sensör 2)", u"Temperature (Sensor 2)"}},  // 678
    {u"SICAKLIK_SENSOR_3", {u"Sıcaklık (Sensör 3)", u"Temperature (Sensor 3)"}},  // 679
    {u"SICAKLIK_SENSOR_4", {u"Sıcaklık (Sensör 4)", u"Temperature (Sensor 4)"}},  // 680
    {u"SICAKLIK_TARIHI_SENSOR_1", {u"Sıcaklık Tarihi (Sensör 1)", u"Temperature Date (Sensor 1)"}},  // 681
    {u"SICAKLIK_TARIHI_SENSOR_2", {u"Sıcaklık Tarihi (Sensör 2)", u"Temperature Date (Sensor 2)"}},  // 682
    {u"SICAKLIK_TARIHI_SENSOR_3", {u"Sıcaklık Tarihi (Sensör 3)", u"Temperature Date (Sensor 3)"}},  // 683
    {u"SICAKLIK_TARIHI_SENSOR_4", {u"Sıcaklık Tarihi (Sensör 4)", u"Temperature Date (Sensor 4)"}},  // 684
    {u"SICIL_NO", {u"Sicil No", u"Employee Number"}},  // 685
    {u"SIFRE", {u"Şifre", u"Password"}},  // 686
    {u"SIKISTIRMA_SAYISI", {u"Sıkıştırma Sayısı"}},  // 687
    {u"SIL", {u"Sil", u"Delete"}},  // 688
    {u"SINYAL_SEVIYESI", {u"Sinyal Seviyesi", u"Signal Value"}},  // 689
    {u"SINYAL_VERMEDEN_SAGA_DONULDU", {u"Sinyal Vermeden Sağa Dönüldü", u"Turned Right Without Signalling"}},  // 690
    {u"SINYAL_VERMEDEN_SOLA_DONULDU", {u"Sinyal Vermeden Sola Dönüldü", u"Turned Left Without Signalling"}},  // 691
    {u"SISTEME_AYNI_KULLANICI_ADI_ILE_GIRIS_YAPILDI", {u"Sisteme aynı kullanıcı adı ile giriş yapıldı.", u"Another user logged into the system with the same username."}},  // 692
    {u"SISTEME_KAYITLI_EPOSTA_ADRESI_BULUNAMADI", {u"Sisteme kayıtlı e-posta adresi bulunamadı.", u"No e-mail address registered in the system was found."}},  // 693
    {u"SIVI_AKISI_SONA_ERDI", {u"Sıvı Akışı Sona Erdi", u"Liquid Flow Ended"}},  // 694
    {u"SIVI_SEVIYESI", {u"Sıvı Seviyesi", u"Liquid Level"}},  // 695
    {u"SIVI_SEVIYESI_LITRE", {u"Sıvı Seviyesi (Litre)", u"Liquid Level (liter)"}},  // 696
    {u"SIVI_SEVIYESI_TARIHI", {u"Sıvı Seviyesi Tarihi", u"Liquid Level Date"}},  // 697
    {u"SIVI_SEVIYESI_YUZDE", {u"Sıvı Seviyesi (%)", u"Liquid Level (%)"}},  // 698
    {u"SLALOM", {u"Slalom", u"Slalom"}},  // 699
    {u"SOGUK_MOTOR_YUKSEK_MOTOR_DEVRI", {u"Soğuk Motor Yüksek Motor Devri", u"High Engine Speed With Cold Engine"}},  // 700
    {u"SOGUK_MOTOR_YUKSEK_MOTOR_DEVRI_SONA_ERDI", {u"Soğuk Motor Yüksek Motor Devri Sona Erdi", u"High Engine Speed With Cold Engine Ended"}},  // 701
    {u"SOL_ARKA_KAPI", {u"Sol Arka Kapı", u"Left Rear Door"}},  // 702
    {u"SOLA_SERT_DONUS", {u"Sola Sert Dönüş", u"Sharp Left Turn"}},  // 703
    {u"SOLA_YASLA", {u"Sola Yasla", u"Align Left"}},  // 704
    {u"SOL_KOR_NOKTA_ALARMI", {u"Sol Kör Nokta Alarmı", u"Left Blind Spot Alarm"}},  // 705
    {u"SOL_KOR_NOKTA_CARPISMA_TEHLIKESI", {u"Sol Kör Nokta Çarpışma Tehlikesi", u"Left Blind Spot Collision Danger"}},  // 706
    {u"SOL_SERIT_IHLALI", {u"Sol Şerit İhlali", u"Left Lane Violation"}},  // 707
    {u"SOL_SINYAL_DURUMU", {u"Sol Sinyal Durumu", u"Left Indicator Status"}},  // 708
    {u"SON_DURAKLAMA_ALARMI", {u"Son Duraklama Alarmı", u"Last Stopping Alarm"}},  // 709
    {u"SON_HAREKET_ZAMANI", {u"Son Hareket Zamanı", u"Last Movement Time"}},  // 710
    {u"SON_HIZ_ALARMI", {u"Son Hız Alarmı", u"Last Speed Alarm"}},  // 711
    {u"SON_ILETISIM_TARIHI", {u"Son İletişim Tarihi", u"Last Communication Date"}},  // 712
    {u"SON_KONTAK_KAPANDI_ALARMI", {u"Son Kontak Kapandı Alarmı", u"Last Ignition Off Alarm"}},  // 713
    {u"SON_KONUM_BILGISI", {u"Son Konum Bilgisi", u"Last Location"}},  // 714
    {u"SON_1_SAAT", {u"Son 1 Saat", u"Last 1 Hour"}},  // 715
    {u"SON_10_SAAT", {u"Son 10 Saat", u"Last 10 Hours"}},  // 716
    {u"SON_3_GUN", {u"Son 3 Gün", u"Last 3 Days"}},  // 717
    {u"SON_3_SAAT", {u"Son 3 Saat", u"Last 3 Hours"}},  // 718
    {u"SON_4_GUN", {u"Son 4 Gün", u"Last 4 Days"}},  // 719
    {u"SON_5_GUN", {u"Son 5 Gün", u"Last 5 Days"}},  // 720
    {u"SON_5_SAAT", {u"Son 5 Saat", u"Last 5 Hours"}},  // 721
    {u"SON_6_GUN", {u"Son 6 Gün", u"Last 6 Days"}},  // 722
    {u"SON_7_GUN", {u"Son 7 Gün", u"Last 7 Days"}},  // 723
    {u"STOKTAKI_ARACLAR", {u"Stoktaki Araçlar", u"Vehicles in Stock"}},  // 724
    {u"SUNUCU_BAGLANTISI_KURULAMIYOR", {u"Sunucu bağlantısı kurulamıyor.", u"Cannot connect to server."}},  // 725
    {u"SUPHELI_YAKIT_ALIMI", {u"Şüpheli Yakıt Alımı"}},  // 726
    {u"SUPHELI_YAKIT_ALIMI_BIR_DEFADA_VERILECEK_AZAMI_MIKTAR_ASILDI", {u"Şüpheli Yakıt Alımı Bir Defada Verilecek Azami Miktar Aşıldı"}},  // 727
    {u"SUPHELI_YAKIT_ALIMI_BIR_YILDA_VERILECEK_AZAMI_MIKTAR_ASILDI", {u"Şüpheli Yakıt Alımı Bir Yılda Verilecek Azami Miktar Aşıldı"}},  // 728
    {u"SUPHELI_YAKIT_ALIMI_BOLGE_IHLALI", {u"Şüpheli Yakıt Alımı Bölge İhlali"}},  // 729
    {u"SUPPLY_CHARGING", {u"Supply Charging", u"Supply Charging"}},  // 730
    {u"SURE_DURATION", {u"Süre", u"Duration"}},  // 731
    {u"SURUCU", {u"Sürücü", u"Driver"}},  // 732
    {u"SURUCU_EMNIYET_KEMERI_CIKARILDI", {u"Sürücü Emniyet Kemeri Çıkarıldı", u"Driver Seat Belt Unfastened"}},  // 733
    {u"SURUCU_EMNIYET_KEMERI_DURUMU", {u"Sürücü Emniyet Kemeri Durumu", u"Driver Seat Belt Status"}},  // 734
    {u"SURUCU_EMNIYET_KEMERI_TAKILDI", {u"Sürücü Emniyet Kemeri Takıldı", u"Driver Seat Belt Fastened"}},  // 735
    {u"SURUCU_EMNIYET_KEMERI_TAKILMADI", {u"Sürücü Emniyet Kemeri Takılmadı", u"Driver Seat Belt Not Fastened"}},  // 736
    {u"SURUCU_EMNIYET_KEMERSIZ_ARAC_HAREKETI_SONA_ERDI", {u"Sürücü Emniyet Kemersiz Araç Hareketi Sona Erdi", u"Vehicle Moving Without Driver Seat Belt Ended"}},  // 737
    {u"SURUCU_FOTO", {u"Sürücü Foto", u"Driver Photo"}},  // 738
    {u"SURUCU_GUZERGAHI_IPTAL_ETTI", {u"Sürücü Güzergahı İptal Etti", u"Driver Cancelled the Route"}},  // 739
    {u"SURUCU_KAPISI", {u"Sürücü Kapısı", u"Driver Door"}},  // 740
    {u"SURUCU_KARTI", {u"Sürücü Kartı", u"Driver Card"}},  // 741
    {u"SURUCU_KARTI_CIKARILDI", {u"Sürücü Kartı Çıkarıldı", u"Driver Card Removed"}},  // 742
    {u"SURUCU_KARTI_TAKILDI", {u"Sürücü Kartı Takıldı", u"Driver Card Inserted"}},  // 743
    {u"SURUCU_KARTI_TAKILMADAN_ARAC_HAREKET_ETTI", {u"Sürücü Kartı Takılmadan Araç Hareket Etti", u"Vehicle Moved Without Driver Card"}},  // 744
    {u"SURUCU_SIGARA_ICIYOR", {u"Sürücü Sigara İçiyor", u"Driver Is Smoking"}},  // 745
    {u"SURUCU_TANIMA_BIRIMI", {u"Sürücü Tanıma Birimi", u"Driver Identification Unit"}},  // 746
    {u"SURUCU_TELEFONLA_KONUSUYOR", {u"Sürücü Telefonla Konuşuyor", u"Driver Is On the Phone"}},  // 747
    {u"SURUCU_TEL_NO", {u"Sürücü Tel No", u"Driver Phone Number"}},  // 748
    {u"SURUCU_YOK", {u"Sürücü Yok", u"No Driver"}},  // 749
    {u"SURUCU_YOLA_BAKMIYOR", {u"Sürücü Yola Bakmıyor", u"Driver Is Not Watching the Road"}},  // 750
    {u"SURUCU_YORGUNLUK_ALARMI", {u"Sürücü Yorgunluk Alarmı", u"Driver Fatigue Alarm"}},  // 751
    {u"SURUCU_1_ADI", {u"Sürücü 1 Adı", u"Driver 1 Name"}},  // 752
    {u"SURUCU_1_ADI_SOYADI", {u"Sürücü 1 Adı Soyadı", u"Driver 1 Full Name"}},  // 753
    {u"SURUCU_1_BIR_SONRAKI_DINLENMEYE_KALAN_SURE", {u"Sürücü 1 Bir Sonraki Dinlenmeye Kalan Süre", u"Driver 1 Time Left to Next Rest"}},  // 754
    {u"SURUCU_1_DURUMU", {u"Sürücü 1 Durumu", u"Driver 1 Status"}},  // 755
    {u"SURUCU_1_GUNLUK_SURUS_SURESI", {u"Sürücü 1 Günlük Sürüş Süresi", u"Driver 1 Daily Driving Time"}},  // 756
    {u"SURUCU_1_HAFTALIK_KALAN_SURUS_SURESI", {u"Sürücü 1 Haftalık Kalan Sürüş Süresi", u"Driver 1 Weekly Driving Time Left"}},  // 757
    {u"SURUCU_1_HAFTALIK_SURUS_SURESI", {u"Sürücü 1 Haftalık Sürüş Süresi", u"Driver 1 Weekly Driving Time"}},  // 758
    {u"SURUCU_1_IHLAL_DURUMU", {u"Sürücü 1 İhlal Durumu", u"Driver 1 Violation Status"}},  // 759
    {u"SURUCU_1_IKI_HAFTALIK_KALAN_SURUS_SURESI", {u"Sürücü 1 İki Haftalık Kalan Sürüş Süresi", u"Driver 1 Two-Week Driving Time Left"}},  // 760
    {u"SURUCU_1_KART_ID", {u"Sürücü 1 Kart ID", u"Driver 1 Card ID"}},  // 761
    {u"SURUCU_1_MEVCUT_KALAN_SURUS_SURESI", {u"Sürücü 1 Mevcut Kalan Sürüş Süresi", u"Driver 1 Current Driving Time Left"}},  // 762
    {u"SURUCU_1_SON_IKI_HAFTA_TOPLAM_SURUS_SURESI", {u"Sürücü 1 Son İki Hafta Toplam Sürüş Süresi", u"Driver 1 Last Two Weeks Total Driving Time"}},  // 763
    {u"SURUCU_1_SOYADI", {u"Sürücü 1 Soyadı", u"Driver 1 Surname"}},  // 764
    {u"SURUCU_1_SUREKLI_SURUS_SURESI", {u"Sürücü 1 Sürekli Sürüş Süresi", u"Driver 1 Continuous Driving Time"}},  // 765
    {u"SURUCU_1_TOPLAM_MOLA_SURESI", {u"Sürücü 1 Toplam Mola Süresi", u"Driver 1 Total Break Time"}},  // 766
    {u"SURUCU_2_ADI", {u"Sürücü 2 Adı", u"Driver 2 Name"}},  // 767
    {u"SURUCU_2_ADI_SOYADI", {u"Sürücü 2 Adı Soyadı", u"Driver 2 Full Name"}},  // 768
    {u"SURUCU_2_DURUMU", {u"Sürücü 2 Durumu", u"Driver 2 Status"}},  // 769
    {u"SURUCU_2_IHLAL_DURUMU", {u"Sürücü 2 İhlal Durumu", u"Driver 2 Violation Status"}},  // 770
    {u"SURUCU_2_KART_ID", {u"Sürücü 2 Kart ID", u"Driver 2 Card ID"}},  // 771
    {u"SURUCU_2_SOYADI", {u"Sürücü 2 Soyadı", u"Driver 2 Surname"}},  // 772
    {u"SURUS_BASINA_YAKILAN_YAKIT", {u"Sürüş Başına Yakılan Yakıt", u"Fuel Used per Drive"}},  // 773
    {u"SU_SEVIYESI", {u"Su Seviyesi", u"Water Level"}},  // 774
    {u"SUTUNLAR", {u"Sütunlar", u"Columns"}},  // 775
    {u"TAKSIMETRE_ACILDI", {u"Taksimetre Açıldı", u"Taximeter On"}},  // 776
    {u"TAKSIMETRE_KAPANDI", {u"Taksimetre Kapandı", u"Taximeter Off"}},  // 777
    {u"TALEP_EDILEN_TORK", {u"Talep Edilen Tork", u"Requested Torque"}},  // 778
    {u"TAM_EKRAN_GOSTER", {u"Tam Ekran Göster", u"Show Full Screen"}},  // 779
    {u"TAM_EKRANI_KAPAT", {u"Tam Ekranı Kapat", u"Close Full Screen"}},  // 780
    {u"TAMPER_BAGLANTISI_KESILDI", {u"Tamper Bağlantısı Kesildi", u"Tamper Connection Lost"}},  // 781
    {u"TANIMSIZ_PAKET_TIPI", {u"Tanımsız Paket Tipi", u"Undefined Packet Type"}},  // 782
    {u"TANIMSIZ_PERSONEL_KARTI_OKUTULDU", {u"Tanımsız Personel Kartı Okutuldu", u"Undefined Staff Card Read"}},  // 783
    {u"TANIMSIZ_SURUCU_KARTI_OKUTULDU", {u"Tanımsız Sürücü Kartı Okutuldu", u"Undefined Driver Card Read"}},  // 784
    {u"TARIH", {u"Tarih", u"Date"}},  // 785
    {u"TC_Kimlik_No", {u"TC Kimlik No", u"Identity Number"}},  // 786
    {u"TEHLIKELI_BOLGEDE_YAYA", {u"Tehlikeli Bölgede Yaya", u"Pedestrian in Danger Zone"}},  // 787
    {u"TEHLIKELI_TAKIP_MESAFESI_ALARMI", {u"Tehlikeli Takip Mesafesi Alarmı", u"Dangerous Following Distance Alarm"}},  // 788
    {u"TEKNIK_YARDIM", {u"Teknik Yardım", u"Technical Assistance"}},  // 789
    {u"TELEFON_NO", {u"Telefon No", u"Phone Number"}},  // 790
    {u"TELSIZ_DURUMU", {u"Telsiz Durumu", u"Radio Status"}},  // 791
    {u"TEMIZLIK_ARACI_SUPURGESI_CALISMAYA_BASLADI", {u"Temizlik Aracı Süpürgesi Çalışmaya Başladı", u"Street Sweeper Brush Started"}},  // 792
    {u"TEMIZLIK_ARACI_SUPURGESI_DURDU", {u"Temizlik Aracı Süpürgesi Durdu", u"Street Sweeper Brush Stopped"}},  // 793
    {u"TEPE_LAMBASI_ACILDI", {u"Tepe Lambası Açıldı", u"Roof Light Switched On"}},  // 794
    {u"TEPE_LAMBASI_KAPANDI", {u"Tepe Lambası Kapandı", u"Roof Light Switched Off"}},  // 795
    {u"ThrottlePosition", {u"Throttle Position", u"Throttle Position"}},  // 796
    {u"TIP", {u"Tip", u"Type"}},  // 797
    {u"TOLERANS", {u"Tolerans", u"Tolerance"}},  // 798
    {u"TOPLAM", {u"Toplam", u"Total"}},  // 799
    {u"TOPLAM_ADBLUE_TUKETIMI", {u"Toplam AdBlue Tüketimi", u"Total AdBlue Consumption"}},  // 800
    {u"TOPLAM_ADET_ARAC", {u"Toplam %1 araç", u"Total %1 vehicles"}},  // 801
    {u"TOPLAM_ADET_KAYIT", {u"Toplam %1 kayıt", u"Total %1 records"}},  // 802
    {u"TOPLAM_AGIRLIK", {u"Toplam Ağırlık", u"Total Weight"}},  // 803
    {u"TOPLAM_MESAFE", {u"Toplam Mesafe", u"Total Distance"}},  // 804
    {u"TOPLAM_MOTOR_CALISMA_SURESI", {u"Toplam Motor Çalışma Süresi", u"Total Engine Run Time"}},  // 805
    {u"TOPLAM_ROLANTI_MOTOR_CALISMA_SURESI", {u"Toplam Rölanti Motor Çalışma Süresi", u"Total Idling Engine Run Time"}},  // 806
    {u"TOPLAM_ROLANTI_YAKIT_TUKETIMI", {u"Toplam Rölanti Yakıt Tüketimi", u"Total Idling Fuel Consumption"}},  // 807
    {u"TOPLAM_YAKILAN_PTO_YAKIT_DURUMU", {u"Toplam Yakılan PTO Yakıt Durumu", u"Total PTO Fuel Used"}},  // 808
    {u"TOPLAM_YAKIT_SARFIYATI", {u"Toplam Yakıt Sarfiyatı", u"Total Fuel Used"}},  // 809
    {u"TOPLAM_YAKIT_TUKETIMI", {u"Toplam Yakıt Tüketimi", u"Total Fuel Consumption"}},  // 810
    {u"TPMS_SINYAL_YOK", {u"TPMS Sinyal Yok", u"TPMS No Signal"}},  // 811
    {u"TPMS_ZAYIF_PIL", {u"TPMS Zayıf Pil", u"TPMS Low Battery"}},  // 812
    {u"TRAFIK", {u"Trafik", u"Traffic"}},  // 813
    {u"TRANSFER_EDILEN_SIVI_MIKTARI", {u"Transfer Edilen Sıvı Miktarı", u"Transferred Liquid Amount"}},  // 814
    {u"TRAVEL_DISTANCE", {u"Travel Distance", u"Travel Distance"}},  // 815
    {u"TUM_ARACLAR", {u"Tüm Araçlar", u"All Vehicles"}},  // 816
    {u"TUM_CIHAZLAR", {u"Tüm Cihazlar", u"All Devices"}},  // 817
    {u"TUR", {u"Tür", u"Type"}},  // 818
    {u"ULKE", {u"Ülke", u"Country"}},  // 819
    {u"UZAKLASTIR", {u"Uzaklaştır", u"Zoom Out"}},  // 820
    {u"UZUN_FAR_DURUMU", {u"Uzun Far Durumu", u"High Beam Status"}},  // 821
    {u"VALE_BOLGE_DISINA_CIKILDI", {u"Vale Bölge Dışına Çıkıldı", u"Valet Left the Region"}},  // 822
    {u"VALE_HIZ_LIMITI_ASILDI", {u"Vale Hız Limiti Aşıldı", u"Valet Speed Limit Exceeded"}},  // 823
    {u"VALE_KONTAK_UZUN_SURE_KAPATILMADI", {u"Vale Kontak Uzun Süre Kapatılmadı", u"Valet Ignition Not Switched Off for a Long Time"}},  // 824
    {u"VALE_MODU_AKTIF", {u"Vale Modu Aktif", u"Valet Mode Active"}},  // 825
    {u"VALE_MODU_SONA_ERDI", {u"Vale Modu Sona Erdi", u"Valet Mode Ended"}},  // 826
    {u"VALF_ARIZA_KODU", {u"Valf Arıza Kodu"}},  // 827
    {u"VALF_ARIZA_NO", {u"Valf Arıza No"}},  // 828
    {u"VDMOBD_CIHAZI_SOKETE_TAKILI_OLMA_DURUMU", {u"VDMOBD Cihazı Sokete Takılı Olma Durumu", u"VDMOBD Device Plugged In Status"}},  // 829
    {u"VOLTAJ", {u"Voltaj", u"Voltage"}},  // 830
    {u"YAKINLASMA_DURUMU", {u"Yakınlaşma Durumu", u"Proximity Status"}},  // 831
    {u"YAKINLASMA_SURESI", {u"Yakınlaşma Süresi", u"Proximity Duration"}},  // 832
    {u"YAKINLASTIR", {u"Yakınlaştır", u"Zoom In"}},  // 833
    {u"YAKIT_ARTISI", {u"Yakıt Artışı", u"Fuel Increase"}},  // 834
    {u"YAKIT_AZALISI", {u"Yakıt Azalışı", u"Fuel Decrease"}},  // 835
    {u"YAKIT_BASINCI", {u"Yakıt Basıncı", u"Fuel Pressure"}},  // 836
    {u"YAKIT_DEPOSU_ALT_TAPA_KAPAGI_ACILDI", {u"Yakıt Deposu Alt Tapa Kapağı Açıldı", u"Fuel Tank Drain Plug Cover Opened"}},  // 837
    {u"YAKIT_DEPOSU_ALT_TAPA_KAPAGI_KAPANDI", {u"Yakıt Deposu Alt Tapa Kapağı Kapandı", u"Fuel Tank Drain Plug Cover Closed"}},  // 838
    {u"YAKIT_DEPOSU_SAMANDIRA_KAPAGI_ACILDI", {u"Yakıt Deposu Şamandıra Kapağı Açıldı", u"Fuel Tank Float Cover Opened"}},  // 839
    {u"YAKIT_DEPOSU_SAMANDIRA_KAPAGI_KAPANDI", {u"Yakıt Deposu Şamandıra Kapağı Kapandı", u"Fuel Tank Float Cover Closed"}},  // 840
    {u"YAKIT_SENSORU_ANI_YAKIT_SEVIYE_ARTISI_LITRE", {u"Yakıt Sensörü Ani Yakıt Seviye Artışı (Litre)", u"Fuel Sensor Sudden Fuel Level Increase (liter)"}},  // 841
    {u"YAKIT_SENSORU_ANI_YAKIT_SEVIYE_AZALISI_LITRE", {u"Yakıt Sensörü Ani Yakıt Seviye Azalışı (Litre)", u"Fuel Sensor Sudden Fuel Level Decrease (liter)"}},  // 842
    {u"YAKIT_SEVIYE_DEGISIMI", {u"Yakıt Seviye Değişimi", u"Fuel Level Change"}},  // 843
    {u"YAKIT_SEVIYE_DEGISIMI_LITRE", {u"Yakıt Seviye Değişimi (Litre)", u"Fuel Level Change (liter)"}},  // 844
    {u"YAKIT_SEVIYESI", {u"Yakıt Seviyesi", u"Fuel Level"}},  // 845
    {u"YAKIT_SEVIYESI_LITRE", {u"Yakıt Seviyesi (Litre)", u"Fuel Level (liter)"}},  // 846
    {u"YAKIT_SEVIYESINDE_ANI_ARTIS", {u"Yakıt Seviyesinde Ani Artış", u"Sudden Increase in Fuel Level"}},  // 847
    {u"YAKIT_SEVIYESINDE_ANI_AZALIS", {u"Yakıt Seviyesinde Ani Azalış", u"Sudden Decrease in Fuel Level"}},  // 848
    {u"YAKIT_SEVIYESI_YUZDE", {u"Yakıt Seviyesi (%)", u"Fuel Level (%)"}},  // 849
    {u"YAKIT_SICAKLIGI", {u"Yakıt Sıcaklığı", u"Fuel Temperature"}},  // 850
    {u"YARDIMCI_MAKINE_1_BASLADI", {u"Yardımcı Makine 1 Başladı", u"Auxiliary Machine 1 Started"}},  // 851
    {u"YARDIMCI_MAKINE_1_DURDU", {u"Yardımcı Makine 1 Durdu", u"Auxiliary Machine 1 Stopped"}},  // 852
    {u"YARDIMCI_MAKINE_2_BASLADI", {u"Yardımcı Makine 2 Başladı", u"Auxiliary Machine 2 Started"}},  // 853
    {u"YARDIMCI_MAKINE_2_DURDU", {u"Yardımcı Makine 2 Durdu", u"Auxiliary Machine 2 Stopped"}},  // 854
    {u"YARDIMCI_MAKINE_3_BASLADI", {u"Yardımcı Makine 3 Başladı", u"Auxiliary Machine 3 Started"}},  // 855
    {u"YARDIMCI_MAKINE_3_DURDU", {u"Yardımcı Makine 3 Durdu", u"Auxiliary Machine 3 Stopped"}},  // 856
    {u"YARDIMCI_MAKINE_4_BASLADI", {u"Yardımcı Makine 4 Başladı", u"Auxiliary Machine 4 Started"}},  // 857
    {u"YARDIMCI_MAKINE_4_DURDU", {u"Yardımcı Makine 4 Durdu", u"Auxiliary Machine 4 Stopped"}},  // 858
    {u"YARDIMCI_MAKINE_5_BASLADI", {u"Yardımcı Makine 5 Başladı", u"Auxiliary Machine 5 Started"}},  // 859
    {u"YARDIMCI_MAKINE_5_DURDU", {u"Yardımcı Makine 5 Durdu", u"Auxiliary Machine 5 Stopped"}},  // 860
    {u"YARDIMCI_MAKINE_6_BASLADI", {u"Yardımcı Makine 6 Başladı", u"Auxiliary Machine 6 Started"}},  // 861
    {u"YARDIMCI_MAKINE_6_DURDU", {u"Yardımcı Makine 6 Durdu", u"Auxiliary Machine 6 Stopped"}},  // 862
    {u"YARDIMCI_MAKINE_7_BASLADI", {u"Yardımcı Makine 7 Başladı", u"Auxiliary Machine 7 Started"}},  // 863
    {u"YARDIMCI_MAKINE_7_DURDU", {u"Yardımcı Makine 7 Durdu", u"Auxiliary Machine 7 Stopped"}},  // 864
    {u"YARDIMCI_MAKINE_8_BASLADI", {u"Yardımcı Makine 8 Başladı", u"Auxiliary Machine 8 Started"}},  // 865
    {u"YARDIMCI_MAKINE_8_DURDU", {u"Yardımcı Makine 8 Durdu", u"Auxiliary Machine 8 Stopped"}},  // 866
    {u"YARICAP", {u"Yarıçap", u"Radius"}},  // 867
    {u"YARIM_KONTAK_BASLADI", {u"Yarım Kontak Başladı", u"Half Ignition Started"}},  // 868
    {u"YARIM_KONTAK_SONA_ERDI", {u"Yarım Kontak Sona Erdi", u"Half Ignition Ended"}},  // 869
    {u"YAYA_UYARISI", {u"Yaya Uyarısı", u"Pedestrian Warning"}},  // 870
    {u"YAZDIR", {u"Yazdır", u"Print"}},  // 871
    {u"YAZILIMDA_HATA_OLUSTU", {u"Yazılımda hata oluştu.", u"An error has occured."}},  // 872
    {u"YENI", {u"Yeni", u"New"}},  // 873
    {u"YENI_BOLME_AC", {u"Yeni Bölme Aç", u"Open New Tile"}},  // 874
    {u"YENI_BOLMEDE_GOSTER", {u"Yeni Bölmede Göster", u"Show In New Tile"}},  // 875
    {u"YENI_PENCERE_AC", {u"Yeni Pencere Aç", u"Open New Window"}},  // 876
    {u"YENI_SEKME_AC", {u"Yeni Sekme Aç", u"Open New Tab"}},  // 877
    {u"YENI_SEKMEDE_GOSTER", {u"Yeni Sekmede Göster", u"Show In New Tab"}},  // 878
    {u"YETKI_HATASI", {u"Yetki hatası", u"Authorization error"}},  // 879
    {u"YOL", {u"Yol", u"Road"}},  // 880
    {u"YOLCU_EMNIYET_KEMERI_DURUMU", {u"Yolcu Emniyet Kemeri Durumu", u"Passenger Seat Belt Status"}},  // 881
    {u"YOLCU_KAPISI", {u"Yolcu Kapısı", u"Passenger Door"}},  // 882
    {u"YONETICI_ISLEMLERI", {u"Yönetici İşlemleri", u"Administrator Operations"}},  // 883
    {u"YUK", {u"Yük", u"Load"}},  // 884
    {u"YUKARI_YASLA", {u"Yukarı Yasla", u"Align Top"}},  // 885
    {u"YUKSEK_BASINC_ALARMI", {u"Yüksek Basınç Alarmı", u"High Pressure Alarm"}},  // 886
    {u"YUKSEK_GAZ_PEDALI_POZISYONU", {u"Yüksek Gaz Pedalı Pozisyonu", u"High Accelerator Pedal Position"}},  // 887
    {u"YUKSEK_HARARET_UYARI_LAMBASI", {u"Yüksek Hararet Uyarı Lambası", u"High Engine Temperature Warning Lamp"}},  // 888
    {u"YUKSEK_HIZ", {u"Yüksek Hız", u"High Speed"}},  // 889
    {u"YUKSEK_LASTIK_BASINCI", {u"Yüksek Lastik Basıncı", u"High Tire Pressure"}},  // 890
    {u"YUKSEK_LASTIK_SICAKLIGI", {u"Yüksek Lastik Sıcaklığı", u"High Tire Temperature"}},  // 891
    {u"YUKSEKLIK", {u"Yükseklik", u"Height"}},  // 892
    {u"YUKSEK_MOTOR_DEVRI", {u"Yüksek Motor Devri", u"High Engine Speed"}},  // 893
    {u"YUKSEK_MOTOR_DEVRI_SONA_ERDI", {u"Yüksek Motor Devri Sona Erdi", u"High Engine Speed Ended"}},  // 894
    {u"YUKSEK_MOTOR_SICAKLIGI", {u"Yüksek Motor Sıcaklığı", u"High Engine Temperature"}},  // 895
    {u"YUKSEK_MOTOR_SICAKLIGI_SONA_ERDI", {u"Yüksek Motor Sıcaklığı Sona Erdi", u"High Engine Temperature Ended"}},  // 896
    {u"YUKSEK_MOTOR_SOGUTMA_SUYU_SICAKLIGI", {u"Yüksek Motor Soğutma Suyu Sıcaklığı", u"High Engine Coolant Temperature"}},  // 897
    {u"YUKSEK_MOTOR_YAGI_SICAKLIGI", {u"Yüksek Motor Yağı Sıcaklığı", u"High Engine Oil Temperature"}},  // 898
    {u"YUKSEK_MOTOR_YUKU", {u"Yüksek Motor Yükü", u"High Engine Load"}},  // 899
    {u"YUKSEK_SICAKLIK_ALARMI", {u"Yüksek Sıcaklık Alarmı", u"High Temperature Alarm"}},  // 900
    {u"YUKSEK_YAKIT_SEVIYESI", {u"Yüksek Yakıt Seviyesi", u"High Fuel Level"}},  // 901
    {u"ZAMAN_PLANLI_BOLGE_TAKIP_RAPORU", {u"Zaman Planlı Bölge Takip Raporu", u"Time-Scheduled Region Tracking Report"}},  // 902
};
